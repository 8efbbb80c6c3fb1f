// Planted: the module including a platform header in angle brackets.
#include <vector>
#include <core/handles.h>
