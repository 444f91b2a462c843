/*
 * Stands in for the program's windows: the factory builds a fake, hands ownership to the caller
 * and keeps a raw pointer through which the test drives it. The shared template tracks visibility
 * and passes closing and focus to the delegate, while the derived fakes add stored texts, actions
 * or an embedded view. Calls from the program end up in fields, and the test's calls travel back
 * through the delegate or the stored actions.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/WindowFactory.hpp"
#include "testing/FakeAppListView.hpp"
#include "testing/FakePreferencesView.hpp"

namespace waypointer::testing {

// A window that remembers how it was shown, and that the test closes or focuses as the user
// would.
template <typename Port>
class FakeWindow : public Port {
public:
    void showWindow() override {
        visible = true;
        // Counts each call, even when the window is already visible, so a repeated show can be
        // told from a single one.
        ++showCount;
    }
    bool isVisible() const override { return visible; }
    void setDelegate(WindowDelegate* newDelegate) override { delegate = newDelegate; }

    void close() {
        // Cleared before the delegate is told, so a delegate that asks isVisible() during the
        // callback gets false.
        visible = false;
        if (delegate) {
            delegate->windowWillClose(*this);
        }
    }
    void becomeKey() {
        if (delegate) {
            delegate->windowDidBecomeKey(*this);
        }
    }

    bool visible = false;
    int showCount = 0;
    WindowDelegate* delegate = nullptr;
};

class FakeAboutWindow : public FakeWindow<AboutWindow> {
public:
    void setActions(Actions newActions) override { actions = std::move(newActions); }
    void setVersionText(const std::string& text) override { versionText = text; }
    void setCopyrightText(const std::string& text) override { copyrightText = text; }
    void setWebsite(const std::string& address) override { website = address; }
    void setAutomaticChecksState(bool on) override { automaticChecksOn = on; }

    // What the user does with the controls.
    void toggleAutomaticChecks() {
        // Flipped before the action runs, so the action receives the new state: from the initial
        // false, the first toggle passes true.
        automaticChecksOn = !automaticChecksOn;
        actions.automaticChecksToggled(automaticChecksOn);
    }
    void pressCheckForUpdates() { actions.checkForUpdates(); }

    Actions actions;
    std::string versionText;
    std::string copyrightText;
    std::string website;
    bool automaticChecksOn = false;
};

class FakePreferencesWindow : public FakeWindow<PreferencesWindow> {
public:
    PreferencesView& view() override { return content; }
    FakePreferencesView content;
};

class FakeAppListWindow : public FakeWindow<AppListWindow> {
public:
    AppListView& view() override { return content; }
    FakeAppListView content;
};

// Makes each kind of window while the test lets it, and keeps a pointer to the last one made
// (the program owns it).
class FakeWindowFactory : public WindowFactory {
public:
    std::unique_ptr<PreferencesWindow> preferencesWindow() override {
        return make(hasPreferences, preferences, made.preferences);
    }
    std::unique_ptr<AboutWindow> aboutWindow() override {
        return make(hasAbout, about, made.about);
    }
    std::unique_ptr<AppListWindow> appListWindow() override {
        return make(hasAppList, appList, made.appList);
    }
    std::unique_ptr<Window> welcomeWindow() override {
        return make(hasWelcome, welcome, made.welcome);
    }

    bool hasPreferences = true;
    bool hasAbout = true;
    bool hasAppList = true;
    bool hasWelcome = true;
    FakePreferencesWindow* preferences = nullptr;
    FakeAboutWindow* about = nullptr;
    FakeAppListWindow* appList = nullptr;
    FakeWindow<Window>* welcome = nullptr;
    struct Counts {
        int preferences = 0;
        int about = 0;
        int appList = 0;
        int welcome = 0;
    } made;

private:
    template <typename Fake>
    std::unique_ptr<Fake> make(bool allowed, Fake*& last, int& count) {
        if (!allowed) {
            // A refusal leaves the last pointer and the count as they were, so the count covers
            // only windows really made.
            return nullptr;
        }
        auto window = std::make_unique<Fake>();
        // Taken while the window is still held here. The pointer is not cleared when the owner
        // destroys the window, so use it only while that owner keeps it.
        last = window.get();
        ++count;
        return window;
    }
};

}  // namespace waypointer::testing
