#pragma once

#include <QStringList>
#include <chrono>
#include <functional>

namespace waypointer::testing_support {

// Real input through XTest, e.g. {"keydown", "alt"}; true when xdotool succeeded.
bool xdotool(const QStringList& arguments);

// Runs the Qt event loop until the condition holds or the timeout passes; the condition's
// final value.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace waypointer::testing_support
