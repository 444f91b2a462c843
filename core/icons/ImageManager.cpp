/*
 * Builds cell pictures by wrapping one drawing procedure in another: the icon first, then a folder
 * label and tag dots, or a badge, on top. `cellImage` sends an Action down the file or the
 * application path; both gather the details the picture depends on, compare them with those
 * recorded in `infoCache_`, and rebuild when they differ or no picture is cached. The two caches
 * must therefore be updated together. Badge texts come from the badge manager, which exists only
 * while the setting is on; without it a badge counts as absent.
 */
#include "icons/ImageManager.hpp"

#include <algorithm>
#include <set>

#include "files/PathNames.hpp"
#include "graphics/ContrastingShade.hpp"
#include "icons/BadgeManager.hpp"
#include "icons/TagDots.hpp"
#include "icons/UserCharacters.hpp"
#include "model/Directional.hpp"
#include "model/ReticleSpecModel.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

constexpr double folderLabelFontSize = 26;
// The label's contrast with the mean colour under it. Above the 3:1 large text needs, so
// that the lighter and darker parts of a folder's own shading still read.
constexpr double folderLabelContrast = 4.5;
// Where the first tag dot of a cell picture starts.
constexpr double cellFirstDotX = 2.5;
constexpr Color white{1, 1, 1, 1};

// A picture may carry no drawing procedure; it then draws nothing, and the layers above it still
// appear.
void drawBase(const Image& base, Canvas& canvas, const Rect& rect) {
    if (base.draw) {
        base.draw(canvas, rect);
    }
}

Color withAlpha(Color color, double alpha) {
    color.alpha = alpha;
    return color;
}

// The first character of each space-separated word, at most two.
std::string acronym(const std::string& name) {
    std::string letters;
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= name.size() && count < 2) {
        // The last word has no space after it, so its end is clamped to the name's length; `start`
        // then passes the end and the loop stops. Doubled spaces give empty words, which are
        // skipped: "My  Old Files" yields "MO".
        const std::size_t space = std::min(name.find(' ', start), name.size());
        const auto word = userCharacters(name.substr(start, space - start));
        if (!word.empty()) {
            letters += word.front();
            ++count;
        }
        start = space + 1;
    }
    return letters;
}

// Sets make the comparison of tags blind to order and repetition, and make an unreadable list
// equal to an empty one.
std::set<std::string> asSet(const std::optional<std::vector<std::string>>& names) {
    return names ? std::set<std::string>(names->begin(), names->end()) : std::set<std::string>{};
}

// The colours of the dots, leftmost first: the last known tag first.
void drawBadge(const std::string& badge, Canvas& canvas, const Rect& rect) {
    const double width = rect.size.width;
    const double height = rect.size.height;
    // The font follows the drawn height: at 70 points it is 12.6, which makes the margin 5.04.
    TextStyle style{0.18 * height, FontWeight::regular, white};
    Size text = canvas.measureText(badge, style);
    const double margin = 0.4 * style.size;
    const double badgeHeight = 2 * margin + text.height;
    const double radius = badgeHeight / 2;
    const double inset = 0.2 * width;
    // The pill reaches the picture's left edge at most: a longer text (a count in the
    // millions) is drawn smaller rather than spilling over the neighbouring cells.
    const double widest = width + radius - inset;
    if (2 * margin + text.width > widest) {
        // Only the text shrinks; margin and pill height keep the values of the first measurement.
        // With a `widest` of 68.5, margins of 10.1 in all and a text 100 wide, the font is scaled
        // by 0.584. The text is measured again because the centring below needs its new size.
        style.size *= (widest - 2 * margin) / text.width;
        text = canvas.measureText(badge, style);
    }
    // One or two characters sit in a circle; longer texts stretch it into a pill.
    const double badgeWidth =
        userCharacters(badge).size() >= 3 ? std::min(widest, 2 * margin + text.width) : badgeHeight;
    // The right edge lies at `width + radius - inset` whatever the badge's width, so the badge
    // grows leftwards. That distance is also `widest`, so a pill of full width starts exactly at
    // the picture's left edge.
    const Rect frame{{rect.minX() + width - badgeWidth + radius - inset,
                      rect.minY() + height - badgeHeight + radius - inset},
                     {badgeWidth, badgeHeight}};
    canvas.saveState();
    canvas.setShadow({{0, -2}, 4, {0, 0, 0, 0.2}});
    canvas.fillRoundedRect(frame, radius, radius,
                           withAlpha(canvas.systemColor(SystemColor::red), 0.95));
    // Restored first, so the text casts no shadow.
    canvas.restoreState();
    canvas.drawText(badge,
                    {frame.minX() + (badgeWidth - text.width) * 0.5,
                     frame.minY() + (badgeHeight - text.height) * 0.5},
                    style);
}

}  // namespace

ImageManager::ImageManager(Services services) : services_(services) {
    if (services_.defaults.showBadges().isUserEnabled()) {
        startBadges();
    }
    // The subscription is the last member declared, so it is destroyed first and no notification
    // can reach a badge manager already gone. The manager is looked up at each notification
    // because the setting can drop or recreate it in between.
    appsUpdatedObserver_ = services_.notifications.addObserver(
        Notifications::appsUpdated, [this](const Notification&) {
            if (badgeManager_) {
                badgeManager_->refreshObservedApps();
            }
        });
}

// Defined here because the header only forward-declares BadgeManager, and destroying the
// `unique_ptr` needs the complete type.
ImageManager::~ImageManager() = default;

// Each start makes a new manager without a delegate, so a delegate set on an earlier one has to be
// set again.
void ImageManager::startBadges() {
    badgeManager_ = std::make_unique<BadgeManager>(BadgeManager::Services{
        services_.model, services_.workspace, services_.badgeMonitor, services_.badgeAccess});
    badgeManager_->requestAccessAndStart();
}

std::optional<Image> ImageManager::cellImage(const Action& action) {
    switch (action.type) {
        case ActionType::file:
            return fileImage(action);
        case ActionType::app:
            return appImage(action);
        case ActionType::lastApp:
        case ActionType::runningApp:
            return std::nullopt;
    }
    return std::nullopt;
}

// Label and tags are read anew on every call, even when the cached picture is then reused. A
// change of the icon alone is not noticed here; it takes effect once the entry is rebuilt, for
// instance after `renewCache` has emptied the caches.
std::optional<Image> ImageManager::fileImage(const Action& action) {
    const std::string& path = action.stringValue;
    const auto label = folderLabelText(path);
    const auto tags = fileTagNames(path);
    const auto cached = imageCache_.find(action);
    const auto info = infoCache_.find(action);
    const auto recordedLabel = info != infoCache_.end() ? info->second->label : std::nullopt;
    const auto recordedTags = info != infoCache_.end() ? info->second->tags : std::nullopt;
    if (cached != imageCache_.end() && label == recordedLabel &&
        asSet(tags) == asSet(recordedTags)) {
        return cached->second;
    }
    const auto custom = services_.files.customIcon(path);
    // `image` holds a value from here to the end: `iconImage` and `addFolderLabel` return a plain
    // picture, and `addTagDots` returns none only for a missing base. The dereferences below rely
    // on this.
    std::optional<Image> image =
        iconImage(custom ? *custom : services_.workspace.iconForFile(path));
    if (label) {
        image = addFolderLabel(*image, *label);
    }
    if (tags) {
        image = addTagDots(*tags, image);
    }
    infoCache_[action] = std::make_shared<const ImageInfo>(ImageInfo{std::nullopt, tags, label});
    imageCache_[action] = *image;
    return image;
}

std::optional<Image> ImageManager::appImage(const Action& action) {
    std::optional<std::string> badge;
    if (badgeManager_) {
        if (const auto found = badgeManager_->badgeStrings.find(action);
            found != badgeManager_->badgeStrings.end()) {
            badge = found->second;
        }
    }
    const auto cached = imageCache_.find(action);
    const auto info = infoCache_.find(action);
    const auto recordedBadge = info != infoCache_.end() ? info->second->badge : std::nullopt;
    // A new, changed or vanished badge each fails this comparison, so badge changes need no
    // explicit clearing of the cache.
    if (cached != imageCache_.end() && badge == recordedBadge) {
        return cached->second;
    }
    std::optional<Image> image = applicationIcon(action.stringValue);
    if (badge) {
        image = addBadge(*badge, image);
    }
    // Recorded even when no icon was found; that does no harm, since reuse also requires a cached
    // picture.
    infoCache_[action] = std::make_shared<const ImageInfo>(ImageInfo{badge, std::nullopt, {}});
    // An application that is not there is not cached, so each request looks for it again.
    if (image) {
        imageCache_[action] = *image;
    } else {
        // Removes a picture left from when the application could still be found with another
        // badge.
        imageCache_.erase(action);
    }
    return image;
}

void ImageManager::renewCache(bool renew) {
    const double now = services_.mainQueue.now();
    // The start value of minus infinity lets the first request through. After an emptying at 100
    // s, a request at 105 s keeps the caches and one at 105.1 s empties them; warming follows in
    // either case.
    if (renew && now - lastCacheRefresh_ > cacheTimeout) {
        lastCacheRefresh_ = now;
        imageCache_.clear();
        infoCache_.clear();
    }
    warmCache();
}

void ImageManager::warmCache() {
    const auto& model = services_.model;
    for (Directional d : outerDirectionals) {
        if (const auto action = model.mainSpec().actionAt(d)) {
            // The result is dropped on purpose: the call is made for the cache entry it leaves
            // behind.
            cellImage(*action);
        }
        if (const auto action = model.farSpec().actionAt(d)) {
            cellImage(*action);
        }
    }
}

void ImageManager::applyBadgeSetting() {
    if (services_.defaults.showBadges().isUserEnabled()) {
        // An existing manager is kept, with its delegate and badges, so calling this again with
        // the setting still on changes nothing.
        if (!badgeManager_) {
            startBadges();
        }
        return;
    }
    // Dropping the manager stops the badge monitor.
    badgeManager_.reset();
    // Without a manager every badge is absent, so badged pictures are rebuilt without one.
    warmCache();
}

std::optional<std::string> ImageManager::folderLabelText(const std::string& path) const {
    // The directory test must come before `shouldShowFolderLabel`, which logs an error for
    // anything else; without it each ordinary file in a cell would write to the log.
    if (services_.files.isPackage(path) || !services_.files.isDirectory(path) ||
        !shouldShowFolderLabel(path) ||
        services_.defaults.folderLabel().value() != FolderLabel::acronym) {
        return std::nullopt;
    }
    return acronym(lastPathComponent(path));
}

bool ImageManager::shouldShowFolderLabel(const std::string& path) const {
    if (!services_.files.isDirectory(path)) {
        services_.log.write(LogLevel::error,
                            "Error: URL does not refer to a directory or does not exist: " + path);
        return false;
    }
    // Both sides are normalised, so that different spellings of one path compare equal.
    const std::string folder = normalisedPath(path);
    const auto standard = services_.files.standardFolders();
    if (std::any_of(standard.begin(), standard.end(), [&](const std::string& excluded) {
            return normalisedPath(excluded) == folder;
        })) {
        return false;
    }
    return !services_.files.customIcon(path);
}

std::optional<std::vector<std::string>> ImageManager::fileTagNames(const std::string& path) const {
    // None means the tags could not be read, which is logged, as opposed to an empty list for a
    // file without tags.
    auto names = services_.files.tagNames(path);
    if (!names) {
        services_.log.write(LogLevel::error, "com-quillbyte-Waypointer unable to get tags");
    }
    return names;
}

Image ImageManager::iconImage(const IconRef& icon) {
    // The closure holds its own copy of the icon reference and nothing of the manager. The size
    // given is only nominal; the rectangle passed at drawing time decides how large the icon
    // becomes.
    return Image{{pictureSize, pictureSize},
                 [icon](Canvas& canvas, const Rect& rect) { canvas.drawIcon(icon, rect); }};
}

std::optional<Image> ImageManager::applicationIcon(const std::string& bundleId) const {
    if (const auto path = services_.workspace.pathForApplication(bundleId)) {
        return iconImage(services_.workspace.iconForFile(*path));
    }
    for (const auto& app : services_.workspace.runningApplications()) {
        // The first match decides, even if it has no bundle path and so gives no icon.
        if (app.bundleIdentifier == bundleId) {
            return runningAppIcon(app);
        }
    }
    return std::nullopt;
}

Image ImageManager::applicationIcon(const InstalledApp& app) const {
    if (auto icon = applicationIcon(app.bundleId)) {
        return *icon;
    }
    return iconImage(services_.workspace.iconForFile(app.path));
}

std::optional<Image> ImageManager::runningAppIcon(const RunningApplication& app) const {
    if (!app.bundlePath) {
        return std::nullopt;
    }
    return iconImage(services_.workspace.iconForFile(*app.bundlePath));
}

Image ImageManager::lastAppImage() const {
    return iconImage(IconRef{"go-previous"});
}

// Whether to draw at all follows the setting when drawn.
Image ImageManager::addFolderLabel(const Image& base, const std::string& label) const {
    // The picture refers to the settings object itself, which must therefore outlive every
    // labelled picture, cached or handed out.
    Defaults& defaults = services_.defaults;
    return Image{
        base.size, [base, label, &defaults](Canvas& canvas, const Rect& rect) {
            drawBase(base, canvas, rect);
            if (defaults.folderLabel().value() != FolderLabel::acronym) {
                return;
            }
            // The font size is meant for the base's own size: a 70-point picture drawn 140 high
            // has a scale of 2 and a 52-point label.
            const double scale = rect.size.height / base.size.height;
            TextStyle style{folderLabelFontSize * scale, FontWeight::semibold};
            const Size text = canvas.measureText(label, style);
            // Centred across, but with its middle at 1/2.1 of the height: 33.3 rather than 35 in a
            // 70-point picture.
            const Rect box{{rect.minX() + rect.size.width * 0.5 - text.width * 0.5,
                            rect.minY() + rect.size.height / 2.1 - text.height * 0.5},
                           text};
            // Where the icon is see-through, the window's background shows.
            const Color under = composedOver(
                canvas.meanColor(
                    [&base](Canvas& layer, const Rect& area) { drawBase(base, layer, area); }, rect,
                    box),
                canvas.systemColor(SystemColor::windowBackground));
            style.color = contrastingShade(under, folderLabelContrast);
            canvas.drawText(label, box.origin, style);
        }};
}

std::optional<Image> ImageManager::addTagDots(const std::vector<std::string>& tags,
                                              const std::optional<Image>& base) const {
    // The tag setting is read when the picture is built, unlike the folder label's, which is read
    // at each drawing.
    if (services_.defaults.showTags().isUserDisabled() || !base) {
        return base;
    }
    return Image{base->size, [base = *base, tags](Canvas& canvas, const Rect& rect) {
                     drawBase(base, canvas, rect);
                     drawTagDots(tagDotColors(tags), cellFirstDotX, base.size, canvas, rect);
                 }};
}

std::optional<Image> ImageManager::addBadge(const std::string& badge,
                                            const std::optional<Image>& base) {
    if (!base) {
        return std::nullopt;
    }
    // A picture without area or an empty text gets no badge layer, so `drawBadge` is not reached
    // with an empty text to scale.
    if (base->size.width <= 0 || base->size.height <= 0 || badge.empty()) {
        return base;
    }
    // The base is copied into the new layer, so the result stays valid after the caches are
    // emptied.
    return Image{base->size, [base = *base, badge](Canvas& canvas, const Rect& rect) {
                     drawBase(base, canvas, rect);
                     drawBadge(badge, canvas, rect);
                 }};
}

}  // namespace waypointer
