// Planted: a new folder that the rules do not name.
#include "win16/types.h"
