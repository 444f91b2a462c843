#pragma once

namespace waypointer {

class Window;

// Hears about the life of the windows it was given to.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;

    // The window is closing (by its close button, the window manager or its own button).
    virtual void windowWillClose(Window& window) = 0;
    // The window became the one that takes the keyboard input.
    virtual void windowDidBecomeKey(Window& window) = 0;
};

// One of the program's ordinary windows. Closing it hides it; the program keeps it for the
// next showing.
class Window {
public:
    virtual ~Window() = default;

    // Shows the window in front of the others with the keyboard focus; a window that shows
    // already comes forward.
    virtual void showWindow() = 0;
    virtual bool isVisible() const = 0;
    // Held weakly: the delegate outlives the window, or is taken away first.
    virtual void setDelegate(WindowDelegate* delegate) = 0;
};

}  // namespace waypointer
