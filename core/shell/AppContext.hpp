#pragma once

#include <memory>

#include "foundation/NotificationCenter.hpp"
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
// ends. The composition root makes one; each test makes a fresh one.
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
    std::unique_ptr<Defaults> defaults_;
    std::unique_ptr<ReticleSpecModel> reticleSpecModel_;
    std::unique_ptr<FrontmostAppDetection> frontmostAppDetection_;
    std::unique_ptr<CarbonKeyboardShortcuts> hotKeyRegistry_;
    std::unique_ptr<HotKeys> hotKeys_;
    std::unique_ptr<ImageManager> imageManager_;
    std::unique_ptr<ActionExecutor> actionExecutor_;
    std::unique_ptr<ReplaceDialog> replaceDialog_;
    std::unique_ptr<FileUtil> fileUtil_;
    std::unique_ptr<BookmarkManager> bookmarkManager_;
};

}  // namespace waypointer
