#include "shell/AboutViewController.hpp"

#include "shell/UpdateManager.hpp"

namespace waypointer {

AboutViewController::AboutViewController(AboutWindow& window, UpdateManager& updates,
                                         const Conventions& conventions)
    : window_(window), updates_(updates), conventions_(conventions) {}

void AboutViewController::viewDidLoad() {
    window_.setVersionText("Version " + conventions_.bundleShortVersion + " (" +
                           conventions_.bundleVersion + ")");
    window_.setCopyrightText(conventions_.humanReadableCopyright);
    window_.setWebsite(conventions_.website);
    window_.setActions(
        AboutWindow::Actions{[this](bool on) { updates_.setAutomaticallyChecksForUpdates(on); },
                             [this] { checkForUpdates(); }});
    window_.setAutomaticChecksState(updates_.automaticallyChecksForUpdates());
}

void AboutViewController::checkForUpdates() {
    updates_.checkForUpdates();
}

}  // namespace waypointer
