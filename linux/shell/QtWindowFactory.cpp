/*
 * Each call makes a new, not yet shown window and passes its ownership to the caller, who sees it
 * only through the platform's interface; nothing is kept here, so two calls give two separate
 * windows.
 */
#include "shell/QtWindowFactory.hpp"

#include "preferences/QtAppListWindow.hpp"
#include "preferences/QtPreferencesWindow.hpp"
#include "shell/QtAboutWindow.hpp"
#include "shell/QtWelcomeWindow.hpp"

namespace waypointer::linux_platform {

std::unique_ptr<PreferencesWindow> QtWindowFactory::preferencesWindow() {
    return std::make_unique<QtPreferencesWindow>();
}

std::unique_ptr<AboutWindow> QtWindowFactory::aboutWindow() {
    return std::make_unique<QtAboutWindow>();
}

std::unique_ptr<AppListWindow> QtWindowFactory::appListWindow() {
    return std::make_unique<QtAppListWindow>();
}

std::unique_ptr<Window> QtWindowFactory::welcomeWindow() {
    return std::make_unique<QtWelcomeWindow>();
}

}  // namespace waypointer::linux_platform
