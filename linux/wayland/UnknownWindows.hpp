#pragma once

#include "workspace/WindowManager.hpp"

namespace waypointer::linux_platform {

// The windows of a compositor that tells clients nothing of other clients' windows: no
// application counts as running or in front, so a cell starts its application (which brings
// a running one forward by its own means), and "last application" has nothing to go back to.
class UnknownWindows : public WindowManager {
public:
    std::vector<WindowId> clientList() const override { return {}; }
    std::vector<WindowId> stackingOrder() const override { return {}; }
    WindowId activeWindow() const override { return 0; }
    std::vector<ClientWindow> describe(const std::vector<WindowId>&) const override { return {}; }
    void activate(const ClientWindow&, std::uint32_t) override {}
    void iconify(WindowId) override {}
    void restore(WindowId) override {}
    std::uint32_t serverTime() override { return 0; }
    void setActiveWindowHandler(ActiveWindowHandler) override {}
    void setClientListHandler(ClientListHandler) override {}
};

}  // namespace waypointer::linux_platform
