#pragma once

#include "foundation/NotificationCenter.hpp"
#include "settings/LazyInstance.hpp"
#include "shell/Platform.hpp"

namespace waypointer {

class ActionExecutor;
class BookmarkManager;
class CarbonKeyboardShortcuts;
class Defaults;
class FileUtil;
class FrontmostAppDetection;
class HotKeys;
class ImageManager;
class ReplaceDialog;
class ReticleSpecModel;

// The process-wide shared instances, each created on first use and kept until the context
// ends (first uses never race: everything runs on the main thread). The composition root
// makes one; each test makes a fresh one.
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
