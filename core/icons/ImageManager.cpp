#include "icons/ImageManager.hpp"

namespace waypointer {

ImageManager::ImageManager(Workspace& workspace) : workspace_(workspace) {}

Image ImageManager::iconImage(const IconRef& icon) {
    return Image{{pictureSize, pictureSize},
                 [icon](Canvas& canvas, const Rect& rect) { canvas.drawIcon(icon, rect); }};
}

std::optional<Image> ImageManager::cellImage(const Action& action, bool) {
    switch (action.type) {
        case ActionType::app:
        case ActionType::runningApp:
            return applicationIcon(action.stringValue);
        case ActionType::file:
            return iconImage(workspace_.iconForFile(action.stringValue));
        case ActionType::lastApp:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Image> ImageManager::applicationIcon(const std::string& bundleId) const {
    if (const auto path = workspace_.pathForApplication(bundleId)) {
        return iconImage(workspace_.iconForFile(*path));
    }
    for (const auto& app : workspace_.runningApplications()) {
        if (app.bundleIdentifier == bundleId) {
            return runningAppIcon(app);
        }
    }
    return std::nullopt;
}

std::optional<Image> ImageManager::runningAppIcon(const RunningApplication& app) const {
    if (!app.bundlePath) {
        return std::nullopt;
    }
    return iconImage(workspace_.iconForFile(*app.bundlePath));
}

Image ImageManager::lastAppImage() const {
    return iconImage(IconRef{"go-previous"});
}

}  // namespace waypointer
