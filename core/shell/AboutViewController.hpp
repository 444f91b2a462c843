#pragma once

#include "platform/AboutWindow.hpp"
#include "platform/Conventions.hpp"
#include "shell/WindowController.hpp"

namespace waypointer {

class UpdateManager;

// The about window's content: the version and copyright lines, and the update controls, which
// work on the update manager.
class AboutViewController : public WindowController::Content {
public:
    AboutViewController(AboutWindow& window, UpdateManager& updates,
                        const Conventions& conventions);

    // Fills the window once it exists.
    void viewDidLoad();
    void checkForUpdates();

private:
    AboutWindow& window_;
    UpdateManager& updates_;
    const Conventions& conventions_;
};

}  // namespace waypointer
