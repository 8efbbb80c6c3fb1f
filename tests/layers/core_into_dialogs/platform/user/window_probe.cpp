// Planted: the window manager core reaching into the dialog room above it.
#include "user/dialogs/dialog_state.h"
#include "user/window_tree.h"
