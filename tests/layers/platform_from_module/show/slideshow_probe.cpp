// Planted: the module reaching past the API into the platform.
#include "show/slideshow.h"
#include "platform/core/context.h"
