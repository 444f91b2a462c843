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

namespace {

template <typename T, typename Make>
T& createOnFirstUse(std::unique_ptr<T>& instance, Make make) {
    if (!instance) {
        instance = make();
    }
    return *instance;
}

}  // namespace

AppContext::AppContext(Platform platform) : platform_(std::move(platform)) {}

AppContext::~AppContext() = default;

Defaults& AppContext::defaults() {
    return createOnFirstUse(defaults_, [this] {
        return std::make_unique<Defaults>(platform_.preferences, platform_.mainQueue);
    });
}

ReticleSpecModel& AppContext::reticleSpecModel() {
    return createOnFirstUse(reticleSpecModel_, [this] {
        return std::make_unique<ReticleSpecModel>(defaults(), platform_.conventions);
    });
}

FrontmostAppDetection& AppContext::frontmostAppDetection() {
    return createOnFirstUse(frontmostAppDetection_, [this] {
        return std::make_unique<FrontmostAppDetection>(platform_.workspace, notifications_,
                                                       defaults(), reticleSpecModel(),
                                                       platform_.conventions);
    });
}

CarbonKeyboardShortcuts& AppContext::hotKeyRegistry() {
    return createOnFirstUse(hotKeyRegistry_, [this] {
        return std::make_unique<CarbonKeyboardShortcuts>(platform_.hotKeyService);
    });
}

HotKeys& AppContext::hotKeys() {
    return createOnFirstUse(
        hotKeys_, [this] { return std::make_unique<HotKeys>(hotKeyRegistry(), defaults()); });
}

ImageManager& AppContext::imageManager() {
    return createOnFirstUse(imageManager_, [this] {
        return std::make_unique<ImageManager>(ImageManager::Services{
            platform_.workspace, platform_.fileInfo, defaults(), reticleSpecModel(), notifications_,
            platform_.mainQueue, platform_.log});
    });
}

ActionExecutor& AppContext::actionExecutor() {
    return createOnFirstUse(actionExecutor_, [this] {
        return std::make_unique<ActionExecutor>(platform_.workspace, platform_.mainQueue,
                                                defaults(), platform_.log);
    });
}

FileUtil& AppContext::fileUtil() {
    return createOnFirstUse(fileUtil_, [this] {
        auto& dialog = createOnFirstUse(replaceDialog_, [this] {
            return std::make_unique<ReplaceDialog>(platform_.replaceWindow);
        });
        return std::make_unique<FileUtil>(FileUtil::Services{
            platform_.fileManager, platform_.backgroundQueue, platform_.log, platform_.mainQueue,
            notifications_, dialog, platform_.userAlerts, platform_.mountTable});
    });
}

BookmarkManager& AppContext::bookmarkManager() {
    return createOnFirstUse(bookmarkManager_, [this] {
        return std::make_unique<BookmarkManager>(platform_.bookmarks, platform_.preferences,
                                                 defaults(), platform_.mainQueue);
    });
}

}  // namespace waypointer
