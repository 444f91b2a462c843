#include "reticle/ReticleButton.hpp"

#include <filesystem>

#include "apps/FrontmostAppDetection.hpp"
#include "files/FileUtil.hpp"
#include "graphics/TintedCopy.hpp"
#include "model/AppUpdate.hpp"
#include "model/ReticleSpecModel.hpp"
#include "reticle/ReticleManager.hpp"
#include "reticle/ReticleViewController.hpp"
#include "settings/Defaults.hpp"
#include "shell/AppContext.hpp"

namespace waypointer {

namespace {

const Color dragTint{0, 0, 0, 0.5};

void removeEvery(std::string& text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

}  // namespace

ReticleButton::ReticleButton(AppContext& context, ReticleViewController& controller,
                             Directional position)
    : context_(context), controller_(controller), position_(position) {}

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
    if (isApplicationFile(path)) {
        return DragOperation::link;
    }
    return context_.platform().fileInfo.isDirectory(path) ? DragOperation::move
                                                          : DragOperation::generic;
}

void ReticleButton::dragExited() {
    setReceivingDrag(false);
}

bool ReticleButton::prepareForDrop() {
    setReceivingDrag(false);
    return true;
}

bool ReticleButton::performDrop(const DragPasteboard& pasteboard) {
    setReceivingDrag(false);
    if (pasteboard.itemCount == 0) {
        return false;
    }
    if (isReplacementCandidate(pasteboard) && takeOverCell(pasteboard.files.front())) {
        return true;
    }
    return performGeneralDrop(pasteboard);
}

// Exactly one application file among the dropped files, onto an outer cell, unless the user
// turned replacing off.
bool ReticleButton::isReplacementCandidate(const DragPasteboard& pasteboard) const {
    return !context_.defaults().dropInReticleReplaces().isUserDisabled() &&
           position_ != Directional::c && pasteboard.files.size() == 1 &&
           hasApplicationExtension(pasteboard.files.front());
}

bool ReticleButton::takeOverCell(const std::string& applicationPath) {
    ReticleManager* manager = controller_.delegate();
    const auto application = context_.platform().workspace.applicationAtPath(applicationPath);
    if (!manager || !application || application->bundleIdentifier.empty()) {
        return false;
    }
    const bool far = manager->far();
    std::string name = application->displayName;
    removeEvery(name, "." + context_.platform().conventions.applicationExtension);
    const Action action{application->bundleIdentifier, ActionType::app};
    auto& model = context_.reticleSpecModel();
    if (far) {
        model.setFarAction(action, position_);
    } else {
        model.setMainAction(action, position_);
    }
    controller_.refreshCells();
    manager->clearSelection();
    auto& notifications = context_.notifications();
    notifications.post(
        Notifications::appUpdatedInReticle,
        AppUpdate{action, position_, far,
                  InstalledApp{name, application->bundleIdentifier, applicationPath}});
    notifications.post(Notifications::appsUpdated);
    return true;
}

bool ReticleButton::performGeneralDrop(const DragPasteboard& pasteboard) {
    if (!controller_.hasImage(position_)) {
        return false;
    }
    const auto action = controller_.displayedAction(position_);
    if (!action) {
        return true;
    }
    switch (action->type) {
        case ActionType::app:
        case ActionType::runningApp:
            openWithApplication(pasteboard, action->stringValue);
            return true;
        case ActionType::lastApp:
            if (const auto record = context_.frontmostAppDetection().effectiveLastApp()) {
                openWithApplication(pasteboard, record->bundleId);
            }
            return true;
        case ActionType::file:
            return dropOnFile(action->stringValue, pasteboard);
    }
    return true;
}

// An application file opens the items; a folder takes the files (links are not moved); a
// plain file ignores the drop, and a document package refuses it.
bool ReticleButton::dropOnFile(const std::string& path, const DragPasteboard& pasteboard) {
    const FileInfo& fileInfo = context_.platform().fileInfo;
    if (isApplicationFile(path)) {
        openWithApplicationAt(pasteboard, path);
        return true;
    }
    if (!fileInfo.isDirectory(path)) {
        return true;
    }
    if (fileInfo.isPackage(path)) {
        return false;
    }
    context_.fileUtil().moveFiles(pasteboard.files, path, true);
    return true;
}

void ReticleButton::openWithApplication(const DragPasteboard& pasteboard,
                                        const std::string& bundleId) {
    if (const auto path = context_.platform().workspace.pathForApplication(bundleId)) {
        openWithApplicationAt(pasteboard, *path);
    }
}

void ReticleButton::openWithApplicationAt(const DragPasteboard& pasteboard,
                                          const std::string& applicationPath) {
    auto& workspace = context_.platform().workspace;
    if (!pasteboard.files.empty()) {
        workspace.openFiles(pasteboard.files, applicationPath);
    }
    if (!pasteboard.urls.empty()) {
        workspace.openURLs(pasteboard.urls, applicationPath);
    }
}

// An application bundle is a folder on some desktops; a desktop entry is a file the file
// information reports as a package.
bool ReticleButton::isApplicationFile(const std::string& path) const {
    const FileInfo& fileInfo = context_.platform().fileInfo;
    return hasApplicationExtension(path) &&
           (fileInfo.isDirectory(path) || fileInfo.isPackage(path));
}

bool ReticleButton::hasApplicationExtension(const std::string& path) const {
    return std::filesystem::path(path).extension() ==
           "." + context_.platform().conventions.applicationExtension;
}

void ReticleButton::setReceivingDrag(bool receiving) {
    isReceivingDrag_ = receiving;
    updateDragTint();
}

void ReticleButton::updateDragTint() {
    ReticleManager* manager = controller_.delegate();
    if (isReceivingDrag_ && controller_.hasImage(position_)) {
        if (manager) {
            manager->setReceivingDrag(true);
            if (const auto selected = manager->directional()) {
                controller_.hideHighlight(*selected);
                manager->setDirectional(std::nullopt);
            }
        }
        // A second entry must not take the tinted picture for the real one.
        if (!untintedImage_) {
            untintedImage_ = controller_.image(position_);
            controller_.displayImage(position_, tintedCopy(*untintedImage_, dragTint));
        }
    } else if (!isReceivingDrag_ && untintedImage_) {
        if (manager) {
            manager->setReceivingDrag(false);
        }
        controller_.displayImage(position_, *untintedImage_);
        untintedImage_.reset();
    }
}

}  // namespace waypointer
