#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <utility>

#include "platform/UpdateFeed.hpp"

namespace waypointer::linux_platform {

// Answers a request that cannot be made with why, like every other answer: later, on the
// main queue, unless the subscription has ended first. The context must outlive the answer.
inline Subscription refuseLater(QObject& context, UpdateFeed::Completion completion,
                                std::string why) {
    auto pending = std::make_shared<UpdateFeed::Completion>(std::move(completion));
    QTimer::singleShot(0, &context, [pending, why = std::move(why)] {
        if (*pending) {
            (*pending)(std::nullopt, why);
        }
    });
    return Subscription([pending] { *pending = nullptr; });
}

}  // namespace waypointer::linux_platform
