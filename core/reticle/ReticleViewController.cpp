/*
 * Keeps the reticle's cells in step with the configured actions and passes clicks, drags and arrow
 * keys from the view to the buttons or the selection delegate. Notifications and ring changes lead
 * to refreshCells, which looks up the action of each position in the ring shown, finds its picture
 * and hands it to setImage. The stored pictures then decide which cells can be highlighted and
 * whether a front-app change calls for another refresh. The selection and the current ring belong
 * to the delegate; until one is set, the near ring is shown and clicks and arrow keys do nothing.
 */
#include "reticle/ReticleViewController.hpp"

#include "apps/FrontmostAppDetection.hpp"
#include "icons/BadgeManager.hpp"
#include "icons/ImageManager.hpp"
#include "model/ReticleSpecModel.hpp"
#include "reticle/ArrowKeySteering.hpp"
#include "reticle/ReticleLayout.hpp"
#include "reticle/ReticleSelectionDelegate.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

// The order matters: the buttons exist before this object becomes the drop target, since the drag
// callbacks dereference buttons_ without a check. Notifications are observed last, so their
// handlers find the cells filled and the background applied.
ReticleViewController::ReticleViewController(const ReticleButton::Services& services,
                                             ImageManager& pictures, ReticleView& view)
    : services_(services), pictures_(pictures), view_(view) {
    for (Directional d : allDirectionals) {
        view_.setHighlightVisible(d, false);
        view_.setRunningMarkVisible(d, false);
    }
    view_.setClickHandler([this](Directional d) { onCellClicked(d); });
    for (Directional d : allDirectionals) {
        buttons_[indexOf(d)] = std::make_unique<ReticleButton>(services_, *this, d);
    }
    view_.setDropTarget(this);
    followBadges();
    refreshCells();
    applyBackground();
    observeNotifications();
}

ReticleViewController::~ReticleViewController() {
    view_.setDropTarget(nullptr);
    // The badge manager may by now report to another delegate, so it is cleared only while it
    // still points here.
    if (BadgeManager* badges = pictures_.badgeManager(); badges && badges->delegate() == this) {
        badges->setDelegate(nullptr);
    }
}

void ReticleViewController::setDelegate(ReticleSelectionDelegate* selection) {
    delegate_ = selection;
    for (auto& button : buttons_) {
        button->setSelection(selection);
    }
}

void ReticleViewController::observeNotifications() {
    auto& center = services_.notifications;
    observers_.push_back(center.addObserver(Notifications::appsUpdated,
                                            [this](const Notification&) { refreshCells(); }));
    observers_.push_back(center.addObserver(Notifications::backgroundUpdated,
                                            [this](const Notification&) { applyBackground(); }));
    observers_.push_back(center.addObserver(Notifications::showBadgesToggled,
                                            [this](const Notification&) { badgesToggled(); }));
    observers_.push_back(center.addObserver(Notifications::frontAppUpdated,
                                            [this](const Notification&) { frontAppChanged(); }));
}

// The setting is applied before the badge manager is asked for again, because followBadges has to
// register with whichever manager exists afterwards, if there is one. The refresh then fetches the
// pictures anew.
void ReticleViewController::badgesToggled() {
    pictures_.applyBadgeSetting();
    followBadges();
    refreshCells();
}

void ReticleViewController::followBadges() {
    if (BadgeManager* badges = pictures_.badgeManager()) {
        badges->setDelegate(this);
    }
}

OptionalAction ReticleViewController::displayedAction(Directional d) const {
    return services_.model.displayedAction(d, delegate_ && delegate_->far());
}

// A cell with a picture is fully visible, whichever way it got the picture (the cell set, the
// last app's record arriving, the app left behind in the centre). An empty cell is all but
// invisible, yet still takes the pointer and drops.
void ReticleViewController::setImage(Directional d, const std::optional<Image>& image) {
    // The stored copy is what later decides whether a cell counts as filled, so it has to change
    // together with the view.
    images_[indexOf(d)] = image;
    view_.setCellImage(d, image);
    // With the user's background on, the look is left alone: applyBackground has made every
    // container plain, and empty cells stay visible too.
    if (!services_.defaults.background().isUserEnabled()) {
        view_.setContainerLook(d, image ? ContainerLook::plain : ContainerLook::nearlyHidden);
    }
}

// Changes what is drawn but not images_ or the container look, so a cell does not become filled or
// empty through this call.
void ReticleViewController::displayImage(Directional d, const Image& image) {
    view_.setCellImage(d, image);
}

DragOperation ReticleViewController::dragEntered(Directional d, const DragPasteboard& pasteboard) {
    return buttons_[indexOf(d)]->dropOperationFor(pasteboard);
}

void ReticleViewController::dragExited(Directional d) {
    buttons_[indexOf(d)]->dragExited();
}

bool ReticleViewController::prepareForDrop(Directional d) {
    return buttons_[indexOf(d)]->prepareForDrop();
}

DragOperation ReticleViewController::performDrop(Directional d, const DragPasteboard& pasteboard) {
    return buttons_[indexOf(d)]->performDrop(pasteboard);
}

void ReticleViewController::setHighlightVisible(Directional d, bool visible) {
    highlightVisible_[indexOf(d)] = visible;
    view_.setHighlightVisible(d, visible);
}

// Rebuilds lastAppCells_ for the ring now shown, which refreshLastAppCells and frontAppChanged
// rely on. A cell left without a picture loses its highlight, while one that still has a picture
// keeps it.
void ReticleViewController::refreshCells() {
    lastAppCells_.clear();
    for (Directional d : allDirectionals) {
        const auto action = displayedAction(d);
        if (action && action->type == ActionType::lastApp) {
            lastAppCells_.push_back(d);
        }
        const std::optional<Image> image = action ? cellPicture(*action) : std::nullopt;
        setImage(d, image);
        if (!image) {
            setHighlightVisible(d, false);
        }
    }
}

// The icon manager draws app and file cells; the last app is whatever app was in front, and a
// running-app cell shows its application's icon.
std::optional<Image> ReticleViewController::cellPicture(const Action& action) const {
    switch (action.type) {
        case ActionType::lastApp: {
            const auto record = services_.frontmostApp.effectiveLastApp();
            return record ? std::optional(pictures_.applicationIcon(*record)) : std::nullopt;
        }
        case ActionType::runningApp:
            return pictures_.applicationIcon(action.stringValue);
        default:
            return pictures_.cellImage(action);
    }
}

void ReticleViewController::refreshLastAppCells() {
    const auto record = services_.frontmostApp.effectiveLastApp();
    // Without a record the cells keep the pictures they already have instead of being emptied.
    if (!record) {
        return;
    }
    for (Directional d : lastAppCells_) {
        setImage(d, pictures_.applicationIcon(*record));
    }
}

// Refreshes only when a last-app cell is still empty and a record has become available. Cells that
// already show an icon are brought up to date in viewWillAppear, so switching applications does
// not redraw the reticle each time.
void ReticleViewController::frontAppChanged() {
    const bool someLacksImage = std::any_of(lastAppCells_.begin(), lastAppCells_.end(),
                                            [this](Directional d) { return !hasImage(d); });
    if (someLacksImage && services_.frontmostApp.effectiveLastApp()) {
        refreshCells();
    }
}

void ReticleViewController::updateRunningMarks() {
    // One list of running applications serves all cells, so the marks agree with each other within
    // a pass.
    const auto running = services_.workspace.runningApplications();
    const auto runs = [&running](auto matches) {
        return std::any_of(running.begin(), running.end(), matches);
    };
    for (Directional d : allDirectionals) {
        bool visible = false;
        // With the background hidden no action is looked up, so every mark is switched off.
        const auto action = backgroundVisible_ ? displayedAction(d) : std::nullopt;
        if (action && action->type == ActionType::app) {
            visible =
                runs([&](const auto& app) { return app.bundleIdentifier == action->stringValue; });
        } else if (action && action->type == ActionType::file &&
                   services_.files.isApplicationFile(action->stringValue)) {
            // File cells match by path, app cells by identifier: if a file cell names one copy of
            // an application and another copy runs from a different path, the cell gets no mark.
            visible = runs([&](const auto& app) { return app.bundlePath == action->stringValue; });
        } else if (action && action->type == ActionType::lastApp) {
            const auto record = services_.frontmostApp.effectiveLastApp();
            visible = record && runs([&](const auto& app) {
                          return app.bundleIdentifier == record->bundleId;
                      });
        }
        view_.setRunningMarkVisible(d, visible);
    }
}

void ReticleViewController::applyBackground() {
    backgroundVisible_ = services_.defaults.background().isUserEnabled();
    view_.setBackgroundVisible(backgroundVisible_);
    if (backgroundVisible_) {
        for (Directional d : allDirectionals) {
            view_.setContainerLook(d, ContainerLook::plain);
        }
    }
}

// Clearing first leaves at most one highlight, and passing no position just clears. A cell needs
// both an action and a picture, so the centre showing an app set through setCentreImage, with no
// action of its own, is not highlighted.
void ReticleViewController::showHighlight(std::optional<Directional> d) {
    hideHighlights();
    if (!d || !displayedAction(*d) || !hasImage(*d)) {
        return;
    }
    const double radius = displayedAction(*d)->type == ActionType::file
                              ? ReticleLayout::fileHighlightCornerRadius
                              : ReticleLayout::highlightCornerRadius;
    view_.setHighlightCornerRadius(*d, radius);
    setHighlightVisible(*d, true);
}

void ReticleViewController::hideHighlights() {
    for (Directional d : allDirectionals) {
        setHighlightVisible(d, false);
    }
}

void ReticleViewController::hideHighlight(Directional d) {
    setHighlightVisible(d, false);
}

void ReticleViewController::flashHighlight() {
    for (Directional d : allDirectionals) {
        if (isHighlightVisible(d)) {
            view_.flashHighlight(d);
        }
    }
}

// The picture lasts until the next refreshCells, which sets the centre again from its configured
// action.
void ReticleViewController::setCentreImage(const std::optional<Image>& image) {
    setImage(Directional::c, image);
}

void ReticleViewController::viewWillAppear() {
    refreshLastAppCells();
    updateRunningMarks();
}

// The ring is switched before the position is checked and selected, because the checks below and
// showHighlight read far() from the delegate. For example, if the step asks for the far ring but
// no far action is configured, far() stays false and the position must hold an action in the near
// ring. A step without a position skips that check, deselects and clears the highlights.
void ReticleViewController::moveSelection(Directional key) {
    if (!delegate_) {
        return;
    }
    const auto step = arrowKeyStep(delegate_->directional(), delegate_->far(), key);
    const auto& model = services_.model;
    // Without any far Action the ring never changes.
    if (model.anyFarSpecConfigured() && step.far != delegate_->far()) {
        delegate_->showFarRing(step.far);
    }
    // An empty cell of the near ring is not entered: the selection stays where it was.
    if (step.position && !delegate_->far() && !model.mainSpec().actionAt(*step.position)) {
        return;
    }
    delegate_->select(step.position);
    showHighlight(step.position);
}

// The position is ignored because the delegate acts on its own selection.
void ReticleViewController::onCellClicked(Directional) {
    if (delegate_) {
        delegate_->cellClicked();
    }
}

}  // namespace waypointer
