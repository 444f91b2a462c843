#pragma once

#include <functional>
#include <string>

#include "foundation/Subscription.hpp"

namespace waypointer {

// How the window that asks for a permission may be closed.
enum class CloseBehavior { notClosable = 0, closable = 1, closeWillQuit = 2 };

// What a feature tells the user when it asks for a permission it needs.
struct PermissionRequest {
    std::string appName;
    std::string message;
    CloseBehavior closeBehavior = CloseBehavior::closable;
};

// Asks the user for a permission that only they can grant.
class PermissionPrompt {
public:
    virtual ~PermissionPrompt() = default;

    // Calls `granted` before returning, and returns an empty subscription, when the
    // permission is there. Otherwise it shows the request and calls `granted` once, when the
    // user grants it, provided the returned subscription still lives.
    virtual Subscription requestAccess(const PermissionRequest& request,
                                       std::function<void()> granted) = 0;
};

}  // namespace waypointer
