/*
 * Forwards fetches to a feed created by a separately loaded module, or answers them with the load
 * error through refuseLater.
 */
#include "shell/NetworkModuleUpdateFeed.hpp"

#include <utility>

#include "foundation/ProgramModules.hpp"
#include "network/NetworkModule.hpp"
#include "network/UpdateFeedRefusal.hpp"

namespace waypointer::linux_platform {

Subscription NetworkModuleUpdateFeed::fetch(const std::string& url, Completion completion) {
    if (!load()) {
        return refuseLater(answers_, std::move(completion), loadError_);
    }
    return feed_->fetch(url, std::move(completion));
}

bool NetworkModuleUpdateFeed::load() {
    // Either outcome is final: a failed load is not tried again.
    if (feed_ || !loadError_.empty()) {
        return static_cast<bool>(feed_);
    }
    std::string error;
    const auto create = reinterpret_cast<network_module::CreateUpdateFeed>(
        programModuleEntry(network_module::fileName, network_module::createUpdateFeedName, error));
    if (!create) {
        // The fixed prefix keeps loadError_ non-empty, which is what marks the failure for later
        // calls.
        loadError_ = "cannot load the network module: " + error;
        return false;
    }
    feed_.reset(create());
    return true;
}

}  // namespace waypointer::linux_platform
