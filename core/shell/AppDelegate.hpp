#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Conventions.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ReticleView.hpp"

namespace waypointer {

class BookmarkManager;
class Defaults;
class ImageManager;
class MouseGestureManager;

// Wires the program together once launching has finished, and recognises a first launch.
class AppDelegate {
public:
    static constexpr std::int64_t firstLaunchReticleFlags = 0x180000;  // option + command
    static constexpr float firstLaunchDisplayMinDist = 5.0f;
    // Bookmarks 0 to 20 are restored at start.
    static constexpr int bookmarkIdentifierCount = 21;

    struct Services {
        MainQueue& mainQueue;
        Defaults& defaults;
        BookmarkManager& bookmarks;
        ImageManager& images;
        // The panel's view, for its appearance; absent when it could not be created.
        const ReticleView* reticleView;
        const Conventions& conventions;
        // Made once launching has finished.
        std::function<std::unique_ptr<MouseGestureManager>()> makeTriggerManager;
    };

    explicit AppDelegate(Services services);
    ~AppDelegate();

    void finishLaunching();
    // URL requests of the program's scheme: "show" (optionally with "appearDist") and
    // "close" (optionally with "executing=false"), applied in order. Requests that arrive
    // before launching has finished are applied once it has.
    void handleURLs(const std::vector<std::string>& urls);

    MouseGestureManager* mouseGestureManager() { return mouseGestureManager_.get(); }
    std::optional<double> appLaunchedTime() const { return appLaunchedTime_; }

private:
    void checkVersion();
    void handleURL(const std::string& url);
    void warmIconCache();
    void restoreBookmarks();

    Services services_;
    std::unique_ptr<MouseGestureManager> mouseGestureManager_;
    std::optional<double> appLaunchedTime_;
    std::vector<std::string> pendingURLs_;
};

}  // namespace waypointer
