#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/Subscription.hpp"

namespace waypointer {

// Reads the small document that announces the newest release.
class UpdateFeed {
public:
    // The document's text, or none and why it could not be read.
    using Completion =
        std::function<void(const std::optional<std::string>& document, const std::string& error)>;

    virtual ~UpdateFeed() = default;

    // Reads the document at the URL (https, http or file) without waiting; the completion
    // runs later on the main queue, unless the subscription has ended the request first.
    virtual Subscription fetch(const std::string& url, Completion completion) = 0;
};

}  // namespace waypointer
