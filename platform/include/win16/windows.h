// The whole platform API that the module calls.
#pragma once

#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/messages.h"
#include "win16/types.h"
#include "win16/user.h"
