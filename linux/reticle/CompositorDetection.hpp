#pragma once

namespace waypointer::linux_platform {

// Whether a compositing manager blends translucent windows over what lies beneath them. On
// X11 one can start or stop at any time, so ask again whenever it matters. Platforms other
// than X11 (Wayland, offscreen) always composite.
bool compositorRunning();

}  // namespace waypointer::linux_platform
