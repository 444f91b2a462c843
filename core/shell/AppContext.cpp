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
#include "settings/Defaults.hpp"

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

}  // namespace waypointer
