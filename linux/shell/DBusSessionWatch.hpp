#pragma once

#include <QObject>

#include "platform/Log.hpp"

namespace waypointer::linux_platform {

// Tells the log when the session bus goes away (it ended, or restarts). The panel needs no
// bus and keeps working; URL requests and desktop notifications do, and stop with it.
class DBusSessionWatch : public QObject {
    Q_OBJECT

public:
    explicit DBusSessionWatch(Log& log);

private slots:
    void busDisconnected();

private:
    Log& log_;
};

}  // namespace waypointer::linux_platform
