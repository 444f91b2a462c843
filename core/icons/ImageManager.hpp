#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "access/AccessibilityAuth.hpp"
#include "apps/InstalledApp.hpp"
#include "foundation/NotificationCenter.hpp"
#include "graphics/Image.hpp"
#include "icons/ImageInfo.hpp"
#include "model/Action.hpp"
#include "platform/FileInfo.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

class BadgeManager;
class BadgeMonitorService;
class Defaults;
class ReticleSpecModel;

// The pictures of reticle cells, 70 x 70 points: application icons with their badge, file
// icons with a folder label and tag dots. Pictures are layers of drawing procedures, cached
// per Action and reused while their badge, label and tags stay the same, so showing the
// panel again normally builds nothing.
class ImageManager {
public:
    static constexpr double pictureSize = 70;
    // The caches are emptied at most this often, in seconds.
    static constexpr double cacheTimeout = 5.0;

    struct Services {
        Workspace& workspace;
        FileInfo& files;
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        MainQueue& mainQueue;
        Log& log;
        BadgeMonitorService& badgeMonitor;
        // None where reading badges needs no permission.
        std::optional<AccessibilityAuth::Services> badgeAccess;
    };

    explicit ImageManager(Services services);
    ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // The picture of a cell's Action; none for last-app and running-app cells, whose
    // pictures the reticle view finds itself, and for applications that are not there.
    std::optional<Image> cellImage(const Action& action);
    // Empties the caches when asked to and the last emptying is more than `cacheTimeout`
    // ago, then warms them.
    void renewCache(bool renew);
    // Builds the pictures of every outer cell of both sets, so that the next summoning finds
    // them ready.
    void warmCache();
    // Creates or drops the badge manager for the `showBadges` setting; dropping it rebuilds
    // the application pictures without badges.
    void applyBadgeSetting();
    BadgeManager* badgeManager() const { return badgeManager_.get(); }

    // Up to two letters for an ordinary folder: the first letters of the name's words.
    std::optional<std::string> folderLabelText(const std::string& path) const;
    // False for anything but a directory, for the standard folders and for folders with
    // their own icon (which the picture shows instead of the standard one).
    bool shouldShowFolderLabel(const std::string& path) const;
    std::optional<std::vector<std::string>> fileTagNames(const std::string& path) const;

    // The icon of an installed application, else of a running one with that identifier; none
    // when there is neither.
    std::optional<Image> applicationIcon(const std::string& bundleId) const;
    // The same for a recorded application, else the icon of the file it was recorded with.
    Image applicationIcon(const InstalledApp& app) const;
    std::optional<Image> runningAppIcon(const RunningApplication& app) const;
    // The program's own picture for the application being left, when it has no icon.
    Image lastAppImage() const;
    static Image iconImage(const IconRef& icon);

    // The label takes the colour of the icon under it, darkened or lightened until it stands
    // out from it, so it reads on the folders of any icon theme, light or dark. The colour is
    // found each time the picture is drawn, so a changed theme or palette shows at the next
    // drawing.
    Image addFolderLabel(const Image& base, const std::string& label) const;
    std::optional<Image> addTagDots(const std::vector<std::string>& tags,
                                    const std::optional<Image>& base) const;
    static std::optional<Image> addBadge(const std::string& badge,
                                         const std::optional<Image>& base);

private:
    std::optional<Image> fileImage(const Action& action);
    std::optional<Image> appImage(const Action& action);
    void startBadges();

    Services services_;
    std::unordered_map<Action, Image> imageCache_;
    std::unordered_map<Action, std::shared_ptr<const ImageInfo>> infoCache_;
    double lastCacheRefresh_ = -std::numeric_limits<double>::infinity();
    std::unique_ptr<BadgeManager> badgeManager_;
    Subscription appsUpdatedObserver_;
};

}  // namespace waypointer
