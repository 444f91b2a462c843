#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/Subscription.hpp"
#include "settings/CloudStoreChange.hpp"

namespace waypointer {

// A key-value store of texts that other machines of the same user share, for the configuration
// document. Changes made elsewhere arrive some time later and are reported with the keys they
// touched.
class CloudKeyValueStore {
public:
    virtual ~CloudKeyValueStore() = default;

    // The text under the key; nothing when there is none or it cannot be read.
    virtual std::optional<std::string> stringForKey(const std::string& key) const = 0;
    // Replaces the text under the key in one step, so that a reader elsewhere sees the old text
    // or the new one, never a torn one. Gives the reason when the text could not be written.
    virtual std::optional<std::string> setString(const std::string& key,
                                                 const std::string& text) = 0;
    // Reports changes of the store that did not come from setString (in practice: every change
    // seen, since the store cannot tell them apart) while the subscription lives.
    virtual Subscription observeChanges(std::function<void(const CloudStoreChange&)> observer) = 0;
};

}  // namespace waypointer
