#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// One Waypointer per session: the first start owns a name on the session bus; a later start
// hands its URL requests (or, without any, a reopen request) to it and leaves. When the bus
// goes, the instance connects again once a bus answers at the same address and takes its name
// there, so that later starts reach it again.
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

    // The waits between attempts to reach a lost bus again, doubling up to the longest.
    static constexpr std::chrono::milliseconds firstReconnectDelay{100};
    static constexpr std::chrono::milliseconds longestReconnectDelay{2000};

    // On the session bus, or, given an address, on the bus there.
    explicit DBusSingleInstance(Log& log, QString busAddress = {});
    ~DBusSingleInstance() override;

    // Claims the name, or hands the request to the instance that owns it. Error messages go
    // to `error`.
    Outcome claimOrHandOver(const QStringList& urls, QString* error);

public slots:
    Q_SCRIPTABLE void HandleURLs(const QStringList& urls);
    Q_SCRIPTABLE void Reopen();

signals:
    void urlsRequested(const QStringList& urls);
    void reopenRequested();

private slots:
    void busDisconnected();

private:
    QDBusConnection connect();
    bool serve();
    void reconnect();
    void scheduleReconnect();
    void dropConnection();

    Log& log_;
    QString busAddress_;
    // Each connection made here has a name of its own; 0 is the first, the shared session bus
    // when no address was given. Set before `bus_`, which is made from it.
    int generation_ = 0;
    int failedAttempts_ = 0;
    QDBusConnection bus_;
    QTimer reconnectTimer_;
};

}  // namespace waypointer::linux_platform
