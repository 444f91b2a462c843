#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/NotificationCenter.hpp"
#include "foundation/ScheduledWork.hpp"
#include "geometry/Geometry.hpp"
#include "model/Action.hpp"
#include "model/Directional.hpp"
#include "platform/Conventions.hpp"
#include "platform/FileInfo.hpp"
#include "platform/MainQueue.hpp"
#include "platform/PointerLocator.hpp"
#include "platform/Workspace.hpp"
#include "reticle/ArrowKeyRegistration.hpp"
#include "reticle/ReticleSelectionDelegate.hpp"

namespace waypointer {

class ActionExecutor;
class Defaults;
class FrontmostAppDetection;
class HotKeys;
class ImageManager;
class ReticleManagerDelegate;
class ReticleSpecModel;
class ReticleViewController;
class ReticleWindowController;

// Turns pointer positions into a selected cell and the end of a summoning into a performed
// Action: selection by angle, the safe area near the centre, the far ring, the optional outer
// limit and hover. The reticle's view and cells reach the selection through the
// ReticleSelectionDelegate it implements.
class ReticleManager : public ReticleSelectionDelegate {
public:
    static constexpr double posHighBound = 1.0471975511965976;  // pi / 3
    static constexpr double negHighBound = -1.0471975511965976;
    static constexpr double posLowBound = 0.5235987755982988;  // pi / 6
    static constexpr double negLowBound = -0.5235987755982988;

    struct Services {
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        MainQueue& mainQueue;
        PointerLocator& pointer;
        Workspace& workspace;
        FileInfo& files;
        const Conventions& conventions;
        FrontmostAppDetection& frontmostApp;
        HotKeys& hotKeys;
        ImageManager& images;
        ActionExecutor& actions;
    };

    // The window's and view's controllers come together, or neither when there is no window:
    // the manager then only keeps the state of a summoning.
    ReticleManager(Services services, std::unique_ptr<ReticleWindowController> windowController,
                   std::unique_ptr<ReticleViewController> viewController);
    ~ReticleManager() override;

    void setDelegate(ReticleManagerDelegate* delegate) { delegate_ = delegate; }

    // Anchors the reticle on the pointer, once its location is known. Without a distance (or
    // with a negative or endless one) the configured minimum display distance applies; 0 shows
    // at once.
    void showReticle(std::optional<float> displayDistance);
    // Returns whether the reticle is displayed. `motion` is what the device moved, where the
    // platform reports it: until the panel shows, that motion, which a screen's edge does not
    // stop, is what is measured.
    bool pointerMoved(double x, double y, const std::optional<Offset>& motion = std::nullopt);
    void closeReticle(bool perform);
    // A permanently registered navigation key: summons the reticle when needed and steers.
    void arrowKeyPressed(Directional key);

    // The position selected by a pointer offset from the reticle's centre.
    static Directional directionalForOffset(double dx, double dy);

    bool reticleDisplayed() const { return reticleDisplayed_; }
    std::optional<Directional> directional() const override { return directional_; }
    bool far() const override { return far_; }
    std::optional<Point> cursorOrigin() const { return cursorOrigin_; }
    // A summoning has begun and not ended, whether or not the pointer has been located yet.
    bool isSummoning() const { return cursorOrigin_ || pointerFollowing_.isActive(); }
    float dist() const { return dist_; }
    float minDist() const { return minDist_; }
    std::optional<Directional> inButton() const { return inButton_; }
    bool isReceivingDrag() const { return isReceivingDrag_; }
    const std::optional<std::string>& lastReadFrontAppId() const { return lastReadFrontAppId_; }

    ReticleViewController* viewController() { return viewController_.get(); }

private:
    void showFarRing(bool far) override;
    void select(std::optional<Directional> d) override;
    void cellClicked() override;
    void dragEnteredCell() override;
    void dragLeftCell() override;
    void cellTakenOver() override;

    void observeNotifications();
    void updateLastAppTracking();
    float configuredMinDist() const;
    void summonAtPointer(std::optional<float> displayDistance);
    void positionAtPointer();
    void anchorOnPanelCentre();
    void showStep();
    void anchorWhereTheWindowIs();
    void screensChanged();
    void recordFrontApp();
    void rememberFrontApp();
    // Nothing selected, hover renewed (unless held off) and no highlight.
    void clearSelection();
    // Through the far ring's change handling: the cells are refreshed.
    void setFar(bool far);
    bool wasPerformedByHover(Directional d) const;
    void setInButton(std::optional<Directional> d);
    void leaveFarRingQuietly();
    void updateHover();
    void hoverFired(Directional d);
    void keepLeftAppInCentre(const RunningApplication& front);
    bool isPlainDocument(const Action& action) const;
    OptionalAction actionFor(Directional d) const;
    std::optional<Directional> cellUnderPointer(double x, double y) const;
    void performAction(const Action& action);
    void windowClosed();

    Services services_;
    std::unique_ptr<ReticleWindowController> windowController_;
    std::unique_ptr<ReticleViewController> viewController_;
    ReticleManagerDelegate* delegate_ = nullptr;
    ArrowKeyRegistration arrowKeys_;

    std::optional<Point> cursorOrigin_;
    // Where the motion the device reported since the anchor leads, edges not stopping it.
    std::optional<Point> reach_;
    std::optional<Directional> directional_;
    float dist_ = 0;
    bool far_ = false;
    std::optional<Directional> inButton_;
    bool skipInButton_ = false;
    bool isReceivingDrag_ = false;
    ScheduledWork hoverWorkItem_;
    // The cell (and ring) a hover performed while it has stayed selected since.
    std::optional<std::pair<Directional, bool>> hoverPerformed_;
    bool reticleDisplayed_ = false;
    std::optional<Point> reticleWindowPosition_;
    std::optional<std::string> lastReadFrontAppId_;
    std::optional<RunningApplication> currentFrontApp_;
    // The front application is read as a summoning begins, before anything of ours can take
    // the keyboard; until then it is read when the panel shows.
    bool frontAppRemembered_ = false;
    Subscription pointerFollowing_;
    bool pointerLocated_ = false;
    std::optional<float> pendingDisplayDistance_;
    float minDist_ = 0;
    std::vector<Subscription> observers_;
    Subscription screens_;
    ScheduledWork skipInButtonReset_;
};

}  // namespace waypointer
