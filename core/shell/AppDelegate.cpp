#include "shell/AppDelegate.hpp"

#include <charconv>
#include <numeric>
#include <utility>

#include "files/BookmarkManager.hpp"
#include "foundation/UrlComponents.hpp"
#include "icons/ImageManager.hpp"
#include "settings/Defaults.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {

namespace {

// The whole text as a number of type T: an optional leading plus or minus sign, no white
// space, nothing left over.
template <typename T>
std::optional<T> parseComplete(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string_view number = *text;
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-')) {
            return std::nullopt;
        }
    }
    T value{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

AppDelegate::AppDelegate(Services services) : services_(std::move(services)) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::finishLaunching() {
    appLaunchedTime_ = services_.mainQueue.now();
    checkVersion();
    mouseGestureManager_ = services_.makeTriggerManager();
    mouseGestureManager_->startMonitors();
    restoreBookmarks();
    handleURLs(std::exchange(pendingURLs_, {}));
    services_.mainQueue.async([this] { warmIconCache(); });
}

// Cells configured with a file or folder keep a bookmark under their button's identifier.
void AppDelegate::restoreBookmarks() {
    std::vector<int> identifiers(bookmarkIdentifierCount);
    std::iota(identifiers.begin(), identifiers.end(), 0);
    services_.bookmarks.loadBookmarks(identifiers);
}

// Builds every configured cell's picture once, so the first summoning finds them cached.
void AppDelegate::warmIconCache() {
    const ReticleView* view = services_.reticleView;
    services_.images.warmCache(view && view->isDarkAppearance());
}

void AppDelegate::handleURLs(const std::vector<std::string>& urls) {
    if (!mouseGestureManager_) {
        pendingURLs_.insert(pendingURLs_.end(), urls.begin(), urls.end());
        return;
    }
    for (const auto& url : urls) {
        handleURL(url);
    }
}

void AppDelegate::handleURL(const std::string& url) {
    const auto components = UrlComponents::parse(url);
    if (!components || !components->path.empty() || !components->host) {
        return;
    }
    if (*components->host == "show") {
        const auto distance = parseComplete<float>(components->firstQueryValue("appearDist"));
        mouseGestureManager_->triggerBegan(TriggerSource::url, distance);
    } else if (*components->host == "close") {
        const bool perform = components->firstQueryValue("executing") != "false";
        mouseGestureManager_->triggerEnded(perform);
    }
}

void AppDelegate::checkVersion() {
    Defaults& defaults = services_.defaults;
    if (!parseComplete<std::int64_t>(defaults.lastVersion().value())) {
        if (defaults.reticleFlags().value() != firstLaunchReticleFlags) {
            defaults.reticleFlags().setValue(firstLaunchReticleFlags);
        }
        if (defaults.reticleDisplayMinDist().value() != firstLaunchDisplayMinDist) {
            defaults.reticleDisplayMinDist().setValue(firstLaunchDisplayMinDist);
        }
    }
    const std::string& version = services_.conventions.bundleVersion;
    defaults.lastVersion().setValue(version.empty() ? std::nullopt
                                                    : std::optional<std::string>(version));
}

}  // namespace waypointer
