#pragma once

// The client side of the protocols beyond the core one, as wayland-scanner generates it.
#include <wayland-client.h>

#include "xdg-output-unstable-v1-client-protocol.h"
// The layer-shell header names a parameter `namespace`, which C++ reserves.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
