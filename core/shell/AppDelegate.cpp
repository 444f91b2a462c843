#include "shell/AppDelegate.hpp"

#include <charconv>
#include <numeric>
#include <utility>

#include "files/BookmarkManager.hpp"
#include "foundation/UrlComponents.hpp"
#include "icons/ImageManager.hpp"
#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppContext.hpp"
#include "trigger/MouseGestureManager.hpp"

namespace waypointer {

namespace {

// A decimal integer within 64 bits: an optional sign, then digits only.
std::optional<std::int64_t> parseVersion(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::string_view digits = *text;
    const bool plus = digits.front() == '+';
    if (plus) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || (plus && digits.front() == '-')) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// A complete decimal number: no surrounding white space, nothing left over.
std::optional<float> parseDistance(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    float value = 0;
    const char* end = text->data() + text->size();
    const auto [parsed, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || parsed != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

AppDelegate::AppDelegate(AppContext& context) : context_(context) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::finishLaunching() {
    appLaunchedTime_ = context_.platform().mainQueue.now();
    checkVersion();
    mouseGestureManager_ = std::make_unique<MouseGestureManager>(context_);
    mouseGestureManager_->startMonitors();
    restoreBookmarks();
    handleURLs(std::exchange(pendingURLs_, {}));
    context_.platform().mainQueue.async([this] { warmIconCache(); });
}

// Cells configured with a file or folder keep a bookmark under their button's identifier.
void AppDelegate::restoreBookmarks() {
    std::vector<int> identifiers(bookmarkIdentifierCount);
    std::iota(identifiers.begin(), identifiers.end(), 0);
    context_.bookmarkManager().loadBookmarks(identifiers);
}

// Builds every configured cell's picture once, so the first summoning finds them cached.
void AppDelegate::warmIconCache() {
    const ReticleView* view = context_.platform().reticleView;
    const bool dark = view && view->isDarkAppearance();
    const auto& model = context_.reticleSpecModel();
    for (Directional d : outerDirectionals) {
        for (const ReticleSpec* spec : {&model.mainSpec(), &model.farSpec()}) {
            if (const auto action = spec->actionAt(d)) {
                context_.imageManager().cellImage(*action, dark);
            }
        }
    }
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
        const auto distance = parseDistance(components->firstQueryValue("appearDist"));
        mouseGestureManager_->triggerBegan(TriggerSource::url, distance);
    } else if (*components->host == "close") {
        const bool perform = components->firstQueryValue("executing") != "false";
        mouseGestureManager_->triggerEnded(perform);
    }
}

void AppDelegate::checkVersion() {
    Defaults& defaults = context_.defaults();
    if (!parseVersion(defaults.lastVersion().value())) {
        if (defaults.reticleFlags().value() != firstLaunchReticleFlags) {
            defaults.reticleFlags().setValue(firstLaunchReticleFlags);
        }
        if (defaults.reticleDisplayMinDist().value() != firstLaunchDisplayMinDist) {
            defaults.reticleDisplayMinDist().setValue(firstLaunchDisplayMinDist);
        }
    }
    const std::string& version = context_.platform().conventions.bundleVersion;
    defaults.lastVersion().setValue(version.empty() ? std::nullopt
                                                    : std::optional<std::string>(version));
}

}  // namespace waypointer
