// Planted: the module including a platform header in angle brackets.
#include <core/handles.h>
#include <vector>
