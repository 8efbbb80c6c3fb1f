// Planted: GDI calling up into USER.
#include "gdi/gdi_state.h"
#include "user/window_tree.h"
