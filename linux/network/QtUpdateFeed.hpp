#pragma once

#include <QNetworkAccessManager>

#include "platform/UpdateFeed.hpp"

namespace waypointer::linux_platform {

// Reads the release feed with Qt's network access: https and http (redirects only to places
// no less safe) and local files, within a time limit and a size limit fit for a small JSON
// document.
class QtUpdateFeed : public UpdateFeed {
public:
    static constexpr int timeoutMs = 30000;
    static constexpr qint64 maximumSize = 64 * 1024;

    Subscription fetch(const std::string& url, Completion completion) override;

private:
    QNetworkAccessManager network_;
};

}  // namespace waypointer::linux_platform
