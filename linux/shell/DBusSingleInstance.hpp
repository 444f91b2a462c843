#pragma once

#include <QObject>
#include <QStringList>

namespace waypointer::linux_platform {

// One Waypointer per session: the first start owns a name on the session bus; a later start
// hands its URL requests (or, without any, a reopen request) to it and leaves.
class DBusSingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quillbyte.Waypointer")

public:
    enum class Outcome {
        primary,     // this process owns the name and serves requests
        handedOver,  // another instance took the request
        failed,      // another instance runs but did not take the request
        noBus        // no session bus: run alone
    };

    // Claims the name, or hands the request to the instance that owns it. Error messages go
    // to `error`.
    Outcome claimOrHandOver(const QStringList& urls, QString* error);

public slots:
    Q_SCRIPTABLE void HandleURLs(const QStringList& urls);
    Q_SCRIPTABLE void Reopen();

signals:
    void urlsRequested(const QStringList& urls);
    void reopenRequested();
};

}  // namespace waypointer::linux_platform
