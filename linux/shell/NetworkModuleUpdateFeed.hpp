#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "platform/UpdateFeed.hpp"

namespace waypointer::linux_platform {

// The network module's update feed, loaded at the first request: only an update check needs
// Qt Network, so the program starts without it. A module that cannot be loaded makes every
// request fail with why.
class NetworkModuleUpdateFeed : public UpdateFeed {
public:
    Subscription fetch(const std::string& url, Completion completion) override;

private:
    // Loads the module the first time; false once it has failed, with why in loadError_.
    bool load();

    std::unique_ptr<UpdateFeed> feed_;
    std::string loadError_;
    QObject answers_;
};

}  // namespace waypointer::linux_platform
