// The configuration dialog: the delay between pictures in seconds.
#pragma once

#include "frame/saver_procedures.h"
#include "win16/windows.h"

constexpr int kDelayEditId = 1001;
