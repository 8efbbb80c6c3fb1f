// The module's resources as the resource compiler wrote them from brindlemark.rc.
#pragma once

#include "win16/module.h"

const win16::ResourceSet& ModuleResources();
