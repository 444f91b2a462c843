#pragma once

#include "platform/WindowFactory.hpp"

namespace waypointer::linux_platform {

// The program's auxiliary windows as Qt widgets.
class QtWindowFactory : public WindowFactory {
public:
    std::unique_ptr<PreferencesWindow> preferencesWindow() override;
    std::unique_ptr<AboutWindow> aboutWindow() override;
    std::unique_ptr<AppListWindow> appListWindow() override;
    std::unique_ptr<Window> welcomeWindow() override;
};

}  // namespace waypointer::linux_platform
