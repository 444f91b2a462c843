#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <memory>

namespace waypointer::linux_platform {

class PrivateXcbConnection;

// The hosts that show tray items on this desktop: a StatusNotifierItem host known to the
// watcher on the session bus, or an XEmbed system tray owning the screen's tray selection.
// Tells when either may have come or gone.
class TrayHosts : public QObject {
    Q_OBJECT

public:
    TrayHosts();
    ~TrayHosts() override;

    bool statusNotifierHostRegistered() const;
    bool systemTrayPresent() const;
    bool anyPresent() const { return statusNotifierHostRegistered() || systemTrayPresent(); }

signals:
    void changed();

private slots:
    void statusNotifierHostAppeared();

private:
    void watchStatusNotifierWatcher();
    void watchSystemTray();
    void handleXEvent(const xcb_generic_event_t& event);

    std::unique_ptr<PrivateXcbConnection> x_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t traySelection_ = XCB_ATOM_NONE;
    xcb_atom_t manager_ = XCB_ATOM_NONE;
};

}  // namespace waypointer::linux_platform
