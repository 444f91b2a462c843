#pragma once

#include <memory>

#include "foundation/NotificationCenter.hpp"
#include "settings/LazyInstance.hpp"
#include "shell/Platform.hpp"

namespace waypointer {

class ActionExecutor;
class AppDelegate;
class BookmarkManager;
class CarbonKeyboardShortcuts;
class Defaults;
class FileUtil;
class FrontmostAppDetection;
class HotKeys;
class ImageManager;
class MouseGestureManager;
class ReplaceDialog;
class ReticleManager;
class ReticleSpecModel;

// The composition point: the process-wide shared instances, each created on first use and kept
// until the context ends (first uses never race: everything runs on the main thread), and the
// objects made for one owner, each handed what it uses. The composition root makes one
// context; each test makes a fresh one.
class AppContext {
public:
    explicit AppContext(Platform platform);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Platform& platform() { return platform_; }
    NotificationCenter& notifications() { return notifications_; }
    Defaults& defaults();
    ReticleSpecModel& reticleSpecModel();
    FrontmostAppDetection& frontmostAppDetection();
    CarbonKeyboardShortcuts& hotKeyRegistry();
    HotKeys& hotKeys();
    ImageManager& imageManager();
    ActionExecutor& actionExecutor();
    FileUtil& fileUtil();
    BookmarkManager& bookmarkManager();

    std::unique_ptr<AppDelegate> makeAppDelegate();
    std::unique_ptr<MouseGestureManager> makeMouseGestureManager();
    // With the reticle's window and view controllers when the platform has a window for it.
    std::unique_ptr<ReticleManager> makeReticleManager();

private:
    Platform platform_;
    NotificationCenter notifications_;
    LazyInstance<Defaults> defaults_;
    LazyInstance<ReticleSpecModel> reticleSpecModel_;
    LazyInstance<FrontmostAppDetection> frontmostAppDetection_;
    LazyInstance<CarbonKeyboardShortcuts> hotKeyRegistry_;
    LazyInstance<HotKeys> hotKeys_;
    LazyInstance<ImageManager> imageManager_;
    LazyInstance<ActionExecutor> actionExecutor_;
    LazyInstance<ReplaceDialog> replaceDialog_;
    LazyInstance<FileUtil> fileUtil_;
    LazyInstance<BookmarkManager> bookmarkManager_;
};

}  // namespace waypointer
