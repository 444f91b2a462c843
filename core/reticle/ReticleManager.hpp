#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "foundation/NotificationCenter.hpp"
#include "foundation/ScheduledWork.hpp"
#include "geometry/Geometry.hpp"
#include "model/Action.hpp"
#include "model/Directional.hpp"
#include "platform/Workspace.hpp"
#include "reticle/ArrowKeyRegistration.hpp"

namespace waypointer {

class AppContext;
class ReticleManagerDelegate;
class ReticleViewController;
class ReticleWindowController;

// Turns pointer positions into a selected cell and the end of a summoning into a performed
// Action: selection by angle, the safe area near the centre, the far ring, the optional outer
// limit and hover.
class ReticleManager {
public:
    static constexpr double posHighBound = 1.0471975511965976;  // pi / 3
    static constexpr double negHighBound = -1.0471975511965976;
    static constexpr double posLowBound = 0.5235987755982988;  // pi / 6
    static constexpr double negLowBound = -0.5235987755982988;

    explicit ReticleManager(AppContext& context);
    ~ReticleManager();

    void setDelegate(ReticleManagerDelegate* delegate) { delegate_ = delegate; }

    // Anchors the reticle on the pointer. Without a distance (or with a negative or endless
    // one) the configured minimum display distance applies; 0 shows at once.
    void showReticle(std::optional<float> displayDistance);
    // Returns whether the reticle is displayed.
    bool pointerMoved(double x, double y);
    void closeReticle(bool perform);
    // A permanently registered navigation key: summons the reticle when needed and steers.
    void arrowKeyPressed(Directional key);
    // Nothing selected, hover renewed (unless held off) and no highlight.
    void clearSelection();

    // The position selected by a pointer offset from the reticle's centre.
    static Directional directionalForOffset(double dx, double dy);

    bool reticleDisplayed() const { return reticleDisplayed_; }
    std::optional<Directional> directional() const { return directional_; }
    void setDirectional(std::optional<Directional> d) { select(d); }
    bool far() const { return far_; }
    // Goes through the far ring's change handling: the cells are refreshed.
    void setFar(bool far);
    std::optional<Point> cursorOrigin() const { return cursorOrigin_; }
    void setCursorOrigin(std::optional<Point> origin) { cursorOrigin_ = origin; }
    std::optional<Point> reticleWindowPosition() const { return reticleWindowPosition_; }
    float dist() const { return dist_; }
    float minDist() const { return minDist_; }
    std::optional<Directional> inButton() const { return inButton_; }
    bool isReceivingDrag() const { return isReceivingDrag_; }
    void setReceivingDrag(bool receiving) { isReceivingDrag_ = receiving; }
    const std::optional<std::string>& lastReadFrontAppId() const { return lastReadFrontAppId_; }

    ReticleViewController* viewController() { return viewController_.get(); }

private:
    void observeNotifications();
    void updateLastAppTracking();
    float configuredMinDist() const;
    void positionAtPointer();
    void anchorOnPanelCentre();
    void showStep();
    void recordFrontApp();
    void select(std::optional<Directional> d);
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

    AppContext& context_;
    std::unique_ptr<ReticleWindowController> windowController_;
    std::unique_ptr<ReticleViewController> viewController_;
    ReticleManagerDelegate* delegate_ = nullptr;
    ArrowKeyRegistration arrowKeys_;

    std::optional<Point> cursorOrigin_;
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
    float minDist_ = 0;
    std::vector<Subscription> observers_;
    ScheduledWork skipInButtonReset_;
};

}  // namespace waypointer
