#include "shell/AppContext.hpp"

#include "apps/ActionExecutor.hpp"
#include "apps/FrontmostAppDetection.hpp"
#include "files/BookmarkManager.hpp"
#include "files/FileUtil.hpp"
#include "files/ReplaceDialog.hpp"
#include "hotkeys/CarbonKeyboardShortcuts.hpp"
#include "hotkeys/HotKeys.hpp"
#include "icons/ImageManager.hpp"
#include "model/ReticleSpecModel.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "reticle/ReticleWindowController.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppDelegate.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {

AppContext::AppContext(Platform platform) : platform_(std::move(platform)) {}

AppContext::~AppContext() = default;

Defaults& AppContext::defaults() {
    return defaults_.get(platform_.preferences, platform_.mainQueue);
}

ReticleSpecModel& AppContext::reticleSpecModel() {
    return reticleSpecModel_.get(defaults(), platform_.conventions);
}

FrontmostAppDetection& AppContext::frontmostAppDetection() {
    return frontmostAppDetection_.get(platform_.workspace, notifications_, defaults(),
                                      reticleSpecModel(), platform_.conventions);
}

CarbonKeyboardShortcuts& AppContext::hotKeyRegistry() {
    return hotKeyRegistry_.get(platform_.hotKeyService);
}

HotKeys& AppContext::hotKeys() {
    return hotKeys_.get(hotKeyRegistry(), defaults());
}

ImageManager& AppContext::imageManager() {
    return imageManager_.get(ImageManager::Services{platform_.workspace, platform_.fileInfo,
                                                    defaults(), reticleSpecModel(), notifications_,
                                                    platform_.mainQueue, platform_.log});
}

ActionExecutor& AppContext::actionExecutor() {
    return actionExecutor_.get(platform_.workspace, platform_.mainQueue, defaults(), platform_.log);
}

FileUtil& AppContext::fileUtil() {
    return fileUtil_.get(FileUtil::Services{platform_.fileManager, platform_.backgroundQueue,
                                            platform_.log, platform_.mainQueue, notifications_,
                                            replaceDialog_.get(platform_.replaceWindow),
                                            platform_.userAlerts, platform_.mountTable});
}

BookmarkManager& AppContext::bookmarkManager() {
    return bookmarkManager_.get(platform_.bookmarks, platform_.preferences, defaults(),
                                platform_.mainQueue);
}

std::unique_ptr<AppDelegate> AppContext::makeAppDelegate() {
    return std::make_unique<AppDelegate>(AppDelegate::Services{
        platform_.mainQueue, defaults(), bookmarkManager(), imageManager(), platform_.reticleView,
        platform_.conventions, [this] { return makeMouseGestureManager(); }});
}

std::unique_ptr<MouseGestureManager> AppContext::makeMouseGestureManager() {
    auto reticleManager = makeReticleManager();
    return std::make_unique<MouseGestureManager>(
        MouseGestureManager::Services{platform_.eventMonitors, platform_.pointer, defaults(),
                                      hotKeyRegistry()},
        std::move(reticleManager));
}

std::unique_ptr<ReticleManager> AppContext::makeReticleManager() {
    std::unique_ptr<ReticleWindowController> windowController;
    std::unique_ptr<ReticleViewController> viewController;
    if (platform_.reticleWindow && platform_.reticleView) {
        windowController = std::make_unique<ReticleWindowController>(
            ReticleWindowController::Services{defaults(), platform_.mainQueue, imageManager()},
            *platform_.reticleWindow, *platform_.reticleView);
        viewController = std::make_unique<ReticleViewController>(
            ReticleButton::Services{defaults(), reticleSpecModel(), notifications_,
                                    frontmostAppDetection(), platform_.workspace,
                                    platform_.fileInfo, fileUtil(), platform_.conventions},
            imageManager(), *platform_.reticleView);
    }
    return std::make_unique<ReticleManager>(
        ReticleManager::Services{defaults(), reticleSpecModel(), notifications_,
                                 platform_.mainQueue, platform_.pointer, platform_.workspace,
                                 platform_.fileInfo, platform_.conventions, frontmostAppDetection(),
                                 hotKeys(), imageManager(), actionExecutor()},
        std::move(windowController), std::move(viewController));
}

}  // namespace waypointer
