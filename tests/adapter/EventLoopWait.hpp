#pragma once

#include <chrono>
#include <functional>

namespace waypointer::testing {

// Runs Qt's event loop until the condition holds; false when it still fails after the timeout.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace waypointer::testing
