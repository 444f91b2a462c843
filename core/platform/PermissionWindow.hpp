#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/AccessCheck.hpp"

namespace waypointer {

// How the window that asks for a permission may be closed.
enum class CloseBehavior { notClosable = 0, closable = 1, closeWillQuit = 2 };

// What a feature tells the user when it asks for a permission it needs. Without a name the
// window leaves out the lines that would show it.
struct PermissionRequest {
    std::string appName;
    std::string message;
    CloseBehavior closeBehavior = CloseBehavior::closable;
    // What the window asks for, as its title ("Allow Waypointer to Read the Touchpad").
    std::string title;
    // What closing the window leaves the feature at, and how it comes on later.
    std::string closingNote;
};

// The window that explains why a permission is needed and how to grant it. Destroying it
// closes it.
class PermissionWindow {
public:
    virtual ~PermissionWindow() = default;

    // Shows the window centred on the screen, in front and active.
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
};

class PermissionWindows {
public:
    virtual ~PermissionWindows() = default;

    // `closedByUser` runs when the user closes the window with its close button; a window
    // that is not closable has none.
    virtual std::unique_ptr<PermissionWindow> makePermissionWindow(
        const PermissionRequest& request, const GrantSteps& steps,
        std::function<void()> closedByUser) = 0;
};

}  // namespace waypointer
