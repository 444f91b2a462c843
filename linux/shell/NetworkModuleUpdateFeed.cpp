#include "shell/NetworkModuleUpdateFeed.hpp"

#include <dlfcn.h>

#include <utility>

#include "foundation/ProgramModules.hpp"
#include "network/NetworkModule.hpp"
#include "network/UpdateFeedRefusal.hpp"

namespace waypointer::linux_platform {

NetworkModuleUpdateFeed::NetworkModuleUpdateFeed() = default;

NetworkModuleUpdateFeed::~NetworkModuleUpdateFeed() = default;

Subscription NetworkModuleUpdateFeed::fetch(const std::string& url, Completion completion) {
    if (!load()) {
        return refuseLater(answers_, std::move(completion), loadError_);
    }
    return feed_->fetch(url, std::move(completion));
}

bool NetworkModuleUpdateFeed::load() {
    if (feed_ || !loadError_.empty()) {
        return static_cast<bool>(feed_);
    }
    const auto path = programModulePath(network_module::fileName);
    // Never closed: the feed's code and the answers it has queued live in it.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const auto create = module ? reinterpret_cast<network_module::CreateUpdateFeed>(
                                     dlsym(module, network_module::createUpdateFeedName))
                               : nullptr;
    if (!create) {
        loadError_ = std::string("cannot load the network module: ") + dlerror();
        return false;
    }
    feed_.reset(create());
    return true;
}

}  // namespace waypointer::linux_platform
