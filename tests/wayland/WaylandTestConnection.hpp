#pragma once

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct org_kde_plasma_window_management;

class QSocketNotifier;
class QObject;

namespace waypointer::testing {

// A connection to the session's compositor of the test's own, dispatched on Qt's loop, with
// the globals the window lists need bound.
class WaylandTestConnection {
public:
    WaylandTestConnection();
    ~WaylandTestConnection();
    WaylandTestConnection(const WaylandTestConnection&) = delete;
    WaylandTestConnection& operator=(const WaylandTestConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    // Handed over to whoever takes it; null once taken or when the compositor has none.
    zwlr_foreign_toplevel_manager_v1* takeToplevelManager();
    org_kde_plasma_window_management* takePlasmaWindowManagement();

private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    void dispatch();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    org_kde_plasma_window_management* plasmaWindowManagement_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QObject> loopWatch_;
};

}  // namespace waypointer::testing
