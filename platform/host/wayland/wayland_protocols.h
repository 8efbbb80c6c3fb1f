// The client side of the protocols the Wayland host speaks besides the core one, as
// wayland-scanner makes it from their XML.
#pragma once

#include "wayland/ext-session-lock-v1-client-protocol.h"
#include "wayland/viewporter-client-protocol.h"
#include "wayland/wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wayland/xdg-shell-client-protocol.h"
// The layer shell names an argument "namespace", a keyword of C++.
#define namespace layer_namespace
#include "wayland/wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
