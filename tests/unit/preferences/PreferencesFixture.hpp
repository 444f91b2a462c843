/*
 * Holds a preferences controller between a fake view and a fake shell, and records what it causes.
 * The controller is made on the first call that needs it, so a test must seed the store before
 * then. Notifications end up in one list in the order they were posted, while store writes are
 * counted per key.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "preferences/ViewController.hpp"
#include "support/ContextFixture.hpp"
#include "testing/FakePreferencesShell.hpp"
#include "testing/FakePreferencesView.hpp"
#include "testing/RecordingCanvas.hpp"

namespace waypointer::testing {

// The preferences window over a fresh context: the test seeds the store, opens the window and
// plays the user through the fake view.
class PreferencesFixture : public ContextFixture {
protected:
    // Observers are added before the controller exists, so a notification posted while it loads is
    // recorded too. Later calls return the same controller.
    ViewController& open() {
        if (!controller_) {
            recordNotifications();
            controller_ = context().makePreferencesViewController(view, shell);
        }
        return *controller_;
    }
    // Opens first, because the delegate pointer is read from the view that the controller is
    // given.
    PreferencesViewDelegate& window() {
        open();
        return *view.delegate;
    }

    std::vector<std::string> posted;

    int writesOf(const std::string& key) const {
        int writes = 0;
        for (const auto& write : fakes.store.writes) {
            writes += write.key == key ? 1 : 0;
        }
        return writes;
    }

    // The icon names a picture draws, in order; empty for no picture.
    static std::vector<std::string> iconsOf(const std::optional<Image>& image) {
        std::vector<std::string> names;
        if (image) {
            RecordingCanvas canvas;
            image->draw(canvas, {{0, 0}, image->size});
            for (const auto& call : canvas.callsOf("drawIcon")) {
                names.push_back(call.text);
            }
        }
        return names;
    }

    FakePreferencesView view;
    FakePreferencesShell shell;

private:
    void recordNotifications() {
        for (const std::string* name :
             {&Notifications::appsUpdated, &Notifications::backgroundUpdated,
              &Notifications::arrowDisplaysToggled, &Notifications::gestureSelected,
              &Notifications::showBadgesToggled}) {
            observers_.push_back(context().notifications().addObserver(
                *name, [this](const Notification& note) { posted.push_back(note.name); }));
        }
    }

    // Declared after the view, the shell and the list of posted names, so the controller and then
    // the observers, which capture this fixture, are destroyed before them.
    std::vector<Subscription> observers_;
    std::unique_ptr<ViewController> controller_;
};

}  // namespace waypointer::testing
