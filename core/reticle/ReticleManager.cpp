#include "reticle/ReticleManager.hpp"

#include <cmath>

#include "apps/ActionExecutor.hpp"
#include "apps/FrontmostAppDetection.hpp"
#include "icons/ImageManager.hpp"
#include "model/ReticleSpecModel.hpp"
#include "reticle/ReticleLayout.hpp"
#include "reticle/ReticleManagerDelegate.hpp"
#include "reticle/ReticleViewController.hpp"
#include "reticle/ReticleWindowController.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

// A display distance is a length: a negative or endless one counts as none given, so the
// summoning still appears.
std::optional<float> lengthOrNone(std::optional<float> distance) {
    if (distance && (!std::isfinite(*distance) || *distance < 0)) {
        return std::nullopt;
    }
    return distance;
}

}  // namespace

ReticleManager::ReticleManager(Services services,
                               std::unique_ptr<ReticleWindowController> windowController,
                               std::unique_ptr<ReticleViewController> viewController)
    : services_(services),
      windowController_(std::move(windowController)),
      viewController_(std::move(viewController)),
      arrowKeys_(
          services_.hotKeys, services_.defaults, [this](Directional key) { arrowKeyPressed(key); },
          [this](Directional key) { viewController_->moveSelection(key); }) {
    minDist_ = configuredMinDist();
    if (windowController_ && viewController_) {
        windowController_->setCloseCompletion([this] { windowClosed(); });
        viewController_->setDelegate(this);
    }
    if (services_.model.hasLastAppAction()) {
        services_.frontmostApp.startListening();
    }
    observeNotifications();
    screens_ = services_.pointer.observeScreens([this] { screensChanged(); });
    arrowKeys_.start();
}

ReticleManager::~ReticleManager() = default;

void ReticleManager::observeNotifications() {
    auto& center = services_.notifications;
    observers_.push_back(center.addObserver(
        Notifications::appsUpdated, [this](const Notification&) { updateLastAppTracking(); }));
    // A modal alert takes the pointer and keyboard: the summoning ends without performing.
    observers_.push_back(center.addObserver(Notifications::alertWillDisplay,
                                            [this](const Notification&) { closeReticle(false); }));
    observers_.push_back(
        center.addObserver(Notifications::arrowDisplaysToggled,
                           [this](const Notification&) { arrowKeys_.optionChanged(); }));
}

void ReticleManager::arrowKeyPressed(Directional key) {
    if (!viewController_) {
        return;
    }
    if (!reticleDisplayed_) {
        positionAtPointer();
        showStep();
        // The pointer sits where the panel opens: keep it from taking over the selection.
        skipInButton_ = true;
        skipInButtonReset_ = services_.mainQueue.asyncAfter(0.1, [this] { skipInButton_ = false; });
    }
    viewController_->moveSelection(key);
}

void ReticleManager::updateLastAppTracking() {
    auto& detection = services_.frontmostApp;
    if (services_.model.hasLastAppAction()) {
        detection.startListening();
    } else {
        detection.stopListening();
    }
}

Directional ReticleManager::directionalForOffset(double dx, double dy) {
    // atan(dy / dx) lies in [-pi/2, pi/2]; dx = 0 gives +-pi/2 (or 0 / 0 at the very centre,
    // which the safe area keeps away).
    const double a = dx == 0 ? (dy >= 0 ? M_PI_2 : -M_PI_2) : std::atan(dy / dx);
    if (negLowBound <= a && a <= posLowBound) {
        return dx > 0 ? Directional::r : Directional::l;
    }
    if (posLowBound <= a && a <= posHighBound) {
        return dx > 0 ? Directional::tr : Directional::bl;
    }
    if (negHighBound <= a && a <= negLowBound) {
        return dx > 0 ? Directional::br : Directional::tl;
    }
    return dy > 0 ? Directional::t : Directional::b;
}

// Near a screen edge the panel stays whole on the monitor that holds the pointer, off-centre.
void ReticleManager::positionAtPointer() {
    if (!windowController_) {
        return;
    }
    const PointerLocator& pointer = services_.pointer;
    const Point p = pointer.mouseLocation();
    cursorOrigin_ = p;
    reach_.reset();
    ReticleWindow& window = windowController_->window();
    const Size size = window.frameSize();
    const Point origin = ReticleLayout::originWithin(ReticleLayout::centredOrigin(p, size), size,
                                                     pointer.screenFrame(p));
    window.setFrameOrigin(origin);
    reticleWindowPosition_ = origin;
}

// A panel kept on the screen is off-centre from where it was summoned, and the pointer cannot
// go beyond the screen's edge to the cells that would lie there. Once it shows, the anchor
// moves to its centre and the pointer along with it, keeping its offset, so the selection
// stays what it was and every cell is within reach.
void ReticleManager::anchorOnPanelCentre() {
    const Size size = windowController_->window().frameSize();
    if (!cursorOrigin_ || !reticleWindowPosition_ ||
        ReticleLayout::centredOrigin(*cursorOrigin_, size) == *reticleWindowPosition_) {
        return;
    }
    const Point centre{reticleWindowPosition_->x + size.width * 0.5,
                       reticleWindowPosition_->y + size.height * 0.5};
    PointerLocator& pointer = services_.pointer;
    const Point p = reach_.value_or(pointer.mouseLocation());
    pointer.warp({centre.x + p.x - cursorOrigin_->x, centre.y + p.y - cursorOrigin_->y});
    cursorOrigin_ = centre;
}

void ReticleManager::showStep() {
    anchorOnPanelCentre();
    viewController_->viewWillAppear();
    arrowKeys_.panelWillAppear();
    windowController_->showWindow();
    anchorWhereTheWindowIs();
    reticleDisplayed_ = true;
    recordFrontApp();
}

// If the window ended up elsewhere than where it was anchored (a screen edge), selection is
// measured from where it really is.
void ReticleManager::anchorWhereTheWindowIs() {
    const ReticleWindow& window = windowController_->window();
    const Point origin = window.frameOrigin();
    if (reticleWindowPosition_ != origin) {
        const Size size = window.frameSize();
        cursorOrigin_ = Point{origin.x + size.width / 2, origin.y + size.height / 2};
    }
}

// Monitors that change under a summoning may take the panel's place away, and the server moves
// the pointer onto what remains: measured from the old anchor, that jump would select a cell
// the user never pointed at. The summoning starts again where the pointer now is, on its
// monitor, with nothing selected.
void ReticleManager::screensChanged() {
    if (!cursorOrigin_ || !windowController_) {
        return;
    }
    clearSelection();
    leaveFarRingQuietly();
    positionAtPointer();
    if (reticleDisplayed_) {
        anchorOnPanelCentre();
        anchorWhereTheWindowIs();
    }
}

void ReticleManager::recordFrontApp() {
    if (!reticleDisplayed_) {
        lastReadFrontAppId_.reset();
        currentFrontApp_.reset();
        return;
    }
    if (!frontAppRemembered_) {
        rememberFrontApp();
    }
}

void ReticleManager::rememberFrontApp() {
    const auto lastApp = services_.frontmostApp.effectiveLastApp();
    lastReadFrontAppId_ = lastApp ? std::optional<std::string>(lastApp->bundleId) : std::nullopt;
    currentFrontApp_ = services_.workspace.frontmostApplication();
    frontAppRemembered_ = true;
}

float ReticleManager::configuredMinDist() const {
    return lengthOrNone(services_.defaults.reticleDisplayMinDist().value()).value_or(0);
}

// Where the pointer is located only once the summoning has a surface under it, that surface
// may take the keyboard, and with it the front application: the front application is read
// before.
void ReticleManager::showReticle(std::optional<float> displayDistance) {
    if (pointerFollowing_.isActive()) {
        if (pointerLocated_) {
            summonAtPointer(displayDistance);
        } else {
            pendingDisplayDistance_ = displayDistance;
        }
        return;
    }
    if (!frontAppRemembered_) {
        rememberFrontApp();
    }
    pendingDisplayDistance_ = displayDistance;
    pointerLocated_ = false;
    pointerFollowing_ = services_.pointer.followPointer([this] {
        pointerLocated_ = true;
        summonAtPointer(pendingDisplayDistance_);
    });
}

void ReticleManager::summonAtPointer(std::optional<float> displayDistance) {
    positionAtPointer();
    if (const auto distance = lengthOrNone(displayDistance)) {
        minDist_ = *distance;
    }
    // With a display distance the window appears once the pointer has moved that far.
    if (minDist_ != 0 || !windowController_) {
        return;
    }
    if (!reticleDisplayed_) {
        showStep();
    }
}

// Only a shown panel has cells to be over: a pointer that jumps onto a cell before the panel
// appears (one fast movement) must still show it and select by angle.
std::optional<Directional> ReticleManager::cellUnderPointer(double x, double y) const {
    if (!reticleDisplayed_) {
        return std::nullopt;
    }
    const Point origin = windowController_->window().frameOrigin();
    const Point inWindow{x - origin.x, y - origin.y};
    for (Directional d : allDirectionals) {
        if (viewController_->hasImage(d) && ReticleLayout::cellContains(d, inWindow)) {
            return d;
        }
    }
    return std::nullopt;
}

bool ReticleManager::pointerMoved(double x, double y, const std::optional<Offset>& motion) {
    if (!cursorOrigin_ || !viewController_) {
        return false;
    }
    // A pointer summoned at a screen's edge cannot move beyond it, though the user does: the
    // device's motion shows the panel and selects until the panel, which lies on the screen,
    // is there to point at.
    if (motion && !reticleDisplayed_) {
        const Point from = reach_.value_or(*cursorOrigin_);
        reach_ = Point{from.x + motion->dx, from.y + motion->dy};
    }
    const Point at = reach_ && !reticleDisplayed_ ? *reach_ : Point{x, y};
    // While the pointer is over a filled cell, that cell is the selection.
    const auto hit = cellUnderPointer(x, y);
    if (!inButton_) {
        if (hit) {
            setInButton(hit);
            return false;
        }
    } else {
        if (hit == inButton_) {
            return false;
        }
        setInButton(hit);
        if (inButton_) {
            return false;
        }
    }

    const Point origin = *cursorOrigin_;
    dist_ = std::hypot(static_cast<float>(at.x - origin.x), static_cast<float>(at.y - origin.y));

    Defaults& defaults = services_.defaults;
    const float firstRingDist = defaults.firstRingDist().value();
    if (!far_ && firstRingDist > 0 && services_.model.anyFarSpecConfigured() &&
        dist_ > firstRingDist) {
        setFar(true);
        viewController_->showHighlight(directional_);
    }

    if (minDist_ > 0 && dist_ > minDist_ && !reticleDisplayed_) {
        showStep();
    }

    if (dist_ < static_cast<float>(defaults.safeAreaSize().value())) {
        clearSelection();
        leaveFarRingQuietly();
        return reticleDisplayed_;
    }

    const float outerSafeArea = defaults.outerSafeArea().value();
    if (outerSafeArea < 1001 && dist_ > outerSafeArea) {
        clearSelection();
        return reticleDisplayed_;
    }

    const Directional d = directionalForOffset(at.x - origin.x, at.y - origin.y);
    if (directional_ != d && !isReceivingDrag_) {
        select(d);
        viewController_->showHighlight(d);
    }
    return reticleDisplayed_;
}

void ReticleManager::clearSelection() {
    select(std::nullopt);
    inButton_.reset();
    if (!skipInButton_) {
        updateHover();
    }
    if (viewController_) {
        viewController_->hideHighlights();
    }
}

// Leaves the far ring without the change handling's side effects other than a redraw.
void ReticleManager::leaveFarRingQuietly() {
    if (!far_) {
        return;
    }
    far_ = false;
    if (viewController_) {
        viewController_->refreshCells();
        viewController_->updateRunningMarks();
    }
}

void ReticleManager::setFar(bool far) {
    far_ = far;
    if (viewController_) {
        viewController_->refreshCells();
        viewController_->updateRunningMarks();
    }
}

void ReticleManager::select(std::optional<Directional> d) {
    if (d != directional_) {
        hoverPerformed_.reset();
    }
    directional_ = d;
}

void ReticleManager::showFarRing(bool far) {
    setFar(far);
}

void ReticleManager::cellClicked() {
    closeReticle(true);
}

void ReticleManager::dragEnteredCell() {
    isReceivingDrag_ = true;
    if (directional_) {
        viewController_->hideHighlight(*directional_);
        select(std::nullopt);
    }
}

void ReticleManager::dragLeftCell() {
    isReceivingDrag_ = false;
}

void ReticleManager::cellTakenOver() {
    clearSelection();
}

// Resting on a cell already performed it: letting go there must not open a second window or
// start a slow application twice.
bool ReticleManager::wasPerformedByHover(Directional d) const {
    return hoverPerformed_ == std::pair(d, far_);
}

void ReticleManager::setInButton(std::optional<Directional> d) {
    inButton_ = d;
    if (skipInButton_) {
        return;
    }
    // A drag over a cell keeps the selection empty: letting go of the trigger after a drop
    // must not perform a cell as well.
    if (d && reticleDisplayed_ && !isReceivingDrag_) {
        select(d);
        viewController_->showHighlight(d);
    }
    updateHover();
}

OptionalAction ReticleManager::actionFor(Directional d) const {
    return services_.model.displayedAction(d, far_);
}

void ReticleManager::performAction(const Action& action) {
    services_.actions.performAction(action, currentFrontApp_, lastReadFrontAppId_);
}

void ReticleManager::closeReticle(bool perform) {
    if (directional_) {
        const auto action = actionFor(*directional_);
        if (action && perform && !wasPerformedByHover(*directional_)) {
            performAction(*action);
        }
        if (viewController_) {
            viewController_->hideHighlights();
        }
    }
    if (reticleDisplayed_) {
        reticleDisplayed_ = false;
        recordFrontApp();
        reticleWindowPosition_.reset();
        arrowKeys_.panelWillClose();
        windowController_->close();
    }
    auto& model = services_.model;
    if (model.mainSpec().actionAt(Directional::c)) {
        model.setMainAction(std::nullopt, Directional::c);
        if (viewController_) {
            viewController_->setCentreImage(std::nullopt);
        }
    }
    cursorOrigin_.reset();
    reach_.reset();
    pointerFollowing_.cancel();
    pointerLocated_ = false;
    frontAppRemembered_ = false;
    select(std::nullopt);
    inButton_.reset();
    if (!skipInButton_) {
        updateHover();
    }
    dist_ = 0;
    minDist_ = configuredMinDist();
    if (delegate_) {
        delegate_->reticleClosed();
    }
}

void ReticleManager::windowClosed() {
    leaveFarRingQuietly();
}

void ReticleManager::updateHover() {
    const std::int64_t hoverMillis = services_.defaults.hoverMillis().value();
    if (hoverMillis < 1) {
        return;
    }
    hoverWorkItem_.cancel();
    if (!inButton_) {
        return;
    }
    const Directional d = *inButton_;
    hoverWorkItem_ = services_.mainQueue.asyncAfter(static_cast<double>(hoverMillis) / 1000.0,
                                                    [this, d] { hoverFired(d); });
}

// A document (not a folder, not an application) is only "performed" by resting on it when
// its own application is in front; otherwise resting on it does nothing.
bool ReticleManager::isPlainDocument(const Action& action) const {
    if (action.type != ActionType::file) {
        return false;
    }
    const FileInfo& files = services_.files;
    return !files.isDirectory(action.stringValue) && !files.isApplicationFile(action.stringValue);
}

void ReticleManager::hoverFired(Directional d) {
    const auto action = actionFor(d);
    if (!action) {
        return;
    }
    const auto front = services_.workspace.frontmostApplication();
    if (isPlainDocument(*action)) {
        const std::optional<std::string> frontPath = front ? front->bundlePath : std::nullopt;
        if (frontPath != std::optional<std::string>(action->stringValue)) {
            return;
        }
    }
    if (front && front->bundleIdentifier) {
        const std::string& b = *front->bundleIdentifier;
        if (action->type == ActionType::lastApp && lastReadFrontAppId_ == b) {
            return;
        }
        if (action->type == ActionType::app && action->stringValue == b) {
            return;
        }
        if (d != Directional::c) {
            keepLeftAppInCentre(*front);
        }
    }
    if (viewController_) {
        viewController_->flashHighlight();
    }
    hoverPerformed_ = std::pair(d, far_);
    performAction(*action);
}

// Leaves the application being left behind in the centre cell, one move away.
void ReticleManager::keepLeftAppInCentre(const RunningApplication& front) {
    const std::string& b = *front.bundleIdentifier;
    const Conventions& conventions = services_.conventions;
    auto& model = services_.model;
    if (b == conventions.ownBundleId || !services_.workspace.pathForApplication(b) ||
        model.mainSpec().containsApp(b, conventions.fileManagerId)) {
        return;
    }
    model.setMainAction(Action{b, ActionType::app}, Directional::c);
    if (viewController_) {
        auto image = services_.images.runningAppIcon(front);
        viewController_->setCentreImage(image ? image : services_.images.lastAppImage());
    }
}

}  // namespace waypointer
