// Tessera's resources as the resource compiler wrote them from tessera.rc.
#pragma once

#include "win16/module.h"

const win16::ResourceSet& TesseraResources();
