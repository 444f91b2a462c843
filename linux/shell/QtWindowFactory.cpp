#include "shell/QtWindowFactory.hpp"

#include "shell/QtAboutWindow.hpp"
#include "shell/QtPreferencesPlaceholder.hpp"
#include "shell/QtWelcomeWindow.hpp"

namespace waypointer::linux_platform {

std::unique_ptr<PreferencesWindow> QtWindowFactory::preferencesWindow() {
    return std::make_unique<QtPreferencesPlaceholder>();
}

std::unique_ptr<AboutWindow> QtWindowFactory::aboutWindow() {
    return std::make_unique<QtAboutWindow>();
}

std::unique_ptr<Window> QtWindowFactory::appListWindow() {
    return nullptr;
}

std::unique_ptr<Window> QtWindowFactory::welcomeWindow() {
    return std::make_unique<QtWelcomeWindow>();
}

}  // namespace waypointer::linux_platform
