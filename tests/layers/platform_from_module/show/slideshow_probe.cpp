// Planted: the module reaching past the API into the platform.
#include "platform/core/context.h"
#include "show/slideshow.h"
