#include "reticle/ReticleButton.hpp"

#include "apps/ApplicationNames.hpp"
#include "apps/FrontmostAppDetection.hpp"
#include "files/FileUtil.hpp"
#include "graphics/TintedCopy.hpp"
#include "model/AppUpdate.hpp"
#include "model/ReticleSpecModel.hpp"
#include "reticle/ReticleSelectionDelegate.hpp"
#include "reticle/ReticleViewController.hpp"
#include "settings/Defaults.hpp"

namespace waypointer {

namespace {

const Color dragTint{0, 0, 0, 0.5};

}  // namespace

ReticleButton::ReticleButton(Services services, ReticleViewController& controller,
                             Directional position)
    : services_(services), controller_(controller), position_(position) {}

DragOperation ReticleButton::dropOperationFor(const DragPasteboard& pasteboard) {
    if (isReplacementCandidate(pasteboard)) {
        setReceivingDrag(true);
        return DragOperation::copy;
    }
    if (!controller_.hasImage(position_)) {
        return DragOperation::generic;
    }
    setReceivingDrag(true);
    const auto action = controller_.displayedAction(position_);
    if (!action || action->type != ActionType::file) {
        return DragOperation::link;
    }
    const std::string& path = action->stringValue;
    const FileInfo& fileInfo = services_.files;
    if (fileInfo.isApplicationFile(path)) {
        return DragOperation::link;
    }
    return fileInfo.isDirectory(path) ? DragOperation::move : DragOperation::generic;
}

void ReticleButton::dragExited() {
    setReceivingDrag(false);
}

bool ReticleButton::prepareForDrop() {
    setReceivingDrag(false);
    return true;
}

DragOperation ReticleButton::performDrop(const DragPasteboard& pasteboard) {
    setReceivingDrag(false);
    if (pasteboard.itemCount == 0) {
        return DragOperation::none;
    }
    if (isReplacementCandidate(pasteboard) && takeOverCell(pasteboard.files.front())) {
        return DragOperation::copy;
    }
    return performGeneralDrop(pasteboard);
}

// Exactly one application file among the dropped files, onto an outer cell, unless the user
// turned replacing off.
bool ReticleButton::isReplacementCandidate(const DragPasteboard& pasteboard) const {
    return !services_.defaults.dropInReticleReplaces().isUserDisabled() &&
           position_ != Directional::c && pasteboard.files.size() == 1 &&
           services_.files.isApplicationFile(pasteboard.files.front());
}

bool ReticleButton::takeOverCell(const std::string& applicationPath) {
    const auto application = services_.workspace.applicationAtPath(applicationPath);
    if (!selection_ || !application || application->bundleIdentifier.empty()) {
        return false;
    }
    const bool far = selection_->far();
    const std::string name =
        applicationName(application->displayName, services_.conventions.applicationExtension);
    const Action action{application->bundleIdentifier, ActionType::app};
    auto& model = services_.model;
    if (far) {
        model.setFarAction(action, position_);
    } else {
        model.setMainAction(action, position_);
    }
    controller_.refreshCells();
    selection_->cellTakenOver();
    auto& notifications = services_.notifications;
    notifications.post(
        Notifications::appUpdatedInReticle,
        AppUpdate{action, position_, far,
                  InstalledApp{name, application->bundleIdentifier, applicationPath}});
    notifications.post(Notifications::appsUpdated);
    return true;
}

DragOperation ReticleButton::performGeneralDrop(const DragPasteboard& pasteboard) {
    if (!controller_.hasImage(position_)) {
        return DragOperation::none;
    }
    const auto action = controller_.displayedAction(position_);
    if (!action) {
        return DragOperation::none;
    }
    switch (action->type) {
        case ActionType::app:
        case ActionType::runningApp:
            return openWithApplication(pasteboard, action->stringValue);
        case ActionType::lastApp:
            if (const auto record = services_.frontmostApp.effectiveLastApp()) {
                return openWithApplication(pasteboard, record->bundleId);
            }
            return DragOperation::none;
        case ActionType::file:
            return dropOnFile(action->stringValue, pasteboard);
    }
    return DragOperation::none;
}

// An application file opens the items; a folder takes the files (links are not moved); a
// plain file ignores the drop, and a document package refuses it. Where the cell's item is
// gone, the folder's refusal tells the user.
DragOperation ReticleButton::dropOnFile(const std::string& path, const DragPasteboard& pasteboard) {
    const FileInfo& fileInfo = services_.files;
    if (fileInfo.isApplicationFile(path)) {
        return openWithApplicationAt(pasteboard, path);
    }
    const bool gone = services_.fileUtil.isGone(path);
    if ((!fileInfo.isDirectory(path) && !gone) || fileInfo.isPackage(path)) {
        return DragOperation::none;
    }
    return moveIntoFolder(path, pasteboard);
}

// The source removes its items when it hears "move", so it hears that only when every item,
// links included, is in the folder by now. Moves still running and items waiting for the
// user's answer may yet stay where they are: for them, and for a drop of which only some
// items moved, it hears "copy", which makes no source remove anything.
DragOperation ReticleButton::moveIntoFolder(const std::string& folder,
                                            const DragPasteboard& pasteboard) {
    const auto outcome = services_.fileUtil.moveFiles(pasteboard.files, folder, true);
    if (outcome.placed == pasteboard.itemCount) {
        return DragOperation::move;
    }
    if (outcome.placed + outcome.underWay > 0) {
        return DragOperation::copy;
    }
    return DragOperation::none;
}

DragOperation ReticleButton::openWithApplication(const DragPasteboard& pasteboard,
                                                 const std::string& bundleId) {
    if (const auto path = services_.workspace.pathForApplication(bundleId)) {
        return openWithApplicationAt(pasteboard, *path);
    }
    return DragOperation::none;
}

// The application is handed references to the items, which stay where they are.
DragOperation ReticleButton::openWithApplicationAt(const DragPasteboard& pasteboard,
                                                   const std::string& applicationPath) {
    if (pasteboard.files.empty() && pasteboard.urls.empty()) {
        return DragOperation::none;
    }
    auto& workspace = services_.workspace;
    if (!pasteboard.files.empty()) {
        workspace.openFiles(pasteboard.files, applicationPath);
    }
    if (!pasteboard.urls.empty()) {
        workspace.openURLs(pasteboard.urls, applicationPath);
    }
    return DragOperation::link;
}

void ReticleButton::setReceivingDrag(bool receiving) {
    isReceivingDrag_ = receiving;
    updateDragTint();
}

void ReticleButton::updateDragTint() {
    if (isReceivingDrag_ && controller_.hasImage(position_)) {
        if (selection_) {
            selection_->dragEnteredCell();
        }
        // A second entry must not take the tinted picture for the real one.
        if (!untintedImage_) {
            untintedImage_ = controller_.image(position_);
            controller_.displayImage(position_, tintedCopy(*untintedImage_, dragTint));
        }
    } else if (!isReceivingDrag_ && untintedImage_) {
        if (selection_) {
            selection_->dragLeftCell();
        }
        controller_.displayImage(position_, *untintedImage_);
        untintedImage_.reset();
    }
}

}  // namespace waypointer
