// Planted: the window manager core reaching into the dialog room above it.
#include "user/window_tree.h"
#include "user/dialogs/dialog_state.h"
