#pragma once

#include <QWindow>

namespace waypointer::linux_platform {

// Whether a compositing manager blends translucent windows over what lies beneath them. On
// X11 one can start or stop at any time, so ask again whenever it matters. Platforms other
// than X11 (Wayland, offscreen) always composite.
bool compositorRunning();

// Asks compositors to draw no shadow around the window: they would draw a square one around
// a window whose visible shape is rounded and translucent.
void excludeFromCompositorShadows(WId window);

}  // namespace waypointer::linux_platform
