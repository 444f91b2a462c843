/*
 * Fetches one document over the network or from disk and hands its text, or the reason for a
 * failure, to the completion. `fetch` turns unusable addresses away through `refuseLater`;
 * otherwise the reply's `finished` signal leads to `finish`, which picks the answer. The size
 * limit is checked twice, while data arrives and again at the end.
 */
#include "network/QtUpdateFeed.hpp"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include "network/UpdateFeedRefusal.hpp"

namespace waypointer::linux_platform {

namespace {

bool isReadable(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
                             scheme == QLatin1String("file"));
}

const char* const tooLarge = "the document is larger than a release feed can be";

// The reply's text, or none and why.
void finish(QNetworkReply* reply, bool cutShort, const UpdateFeed::Completion& completion) {
    // Checked before the reply's error, since `abort` sets one too and its cancellation text would
    // hide the real reason.
    if (cutShort) {
        completion(std::nullopt, tooLarge);
    } else if (reply->error() != QNetworkReply::NoError) {
        completion(std::nullopt, reply->errorString().toStdString());
    } else if (reply->bytesAvailable() > QtUpdateFeed::maximumSize) {
        // 65536 bytes still pass; 65537 are refused.
        completion(std::nullopt, tooLarge);
    } else {
        completion(reply->readAll().toStdString(), "");
    }
}

}  // namespace

Subscription QtUpdateFeed::fetch(const std::string& url, Completion completion) {
    // Tolerant: an address typed into the setting may hold a blank or other unescaped character.
    const QUrl address(QString::fromStdString(url));
    if (!isReadable(address)) {
        return refuseLater(network_, std::move(completion),
                           "\"" + url + "\" is not a web or file address");
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network_.get(request);
    auto cutShort = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, cutShort](qint64 received) {
                         if (received > maximumSize && !*cutShort) {
                             *cutShort = true;
                             // Emits `finished` at once, so the flag has to be set by now.
                             reply->abort();
                         }
                     });
    // The completion may end the subscription, which disconnects this very slot: it runs from
    // a copy.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, cutShort, completion = std::move(completion)] {
                         const Completion done = completion;
                         reply->deleteLater();
                         finish(reply, *cutShort, done);
                     });
    return Subscription([guarded = QPointer<QNetworkReply>(reply)] {
        if (guarded) {
            // Disconnecting comes first because `abort` emits `finished`, which would call the
            // completion of an ended subscription. The `QPointer` is null once the reply is
            // deleted, so ending late does nothing.
            guarded->disconnect();
            guarded->abort();
            guarded->deleteLater();
        }
    });
}

}  // namespace waypointer::linux_platform
