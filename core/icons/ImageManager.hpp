#pragma once

#include <optional>
#include <string>

#include "graphics/Image.hpp"
#include "model/Action.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

// The pictures of reticle cells: application icons and file icons, 70 x 70 points.
class ImageManager {
public:
    static constexpr double pictureSize = 70;

    explicit ImageManager(Workspace& workspace);

    // The picture of a cell's Action; none for last-app cells, which the reticle view draws.
    std::optional<Image> cellImage(const Action& action, bool dark);
    std::optional<Image> applicationIcon(const std::string& bundleId) const;
    std::optional<Image> runningAppIcon(const RunningApplication& app) const;
    // The program's own picture for the application being left, when it has no icon.
    Image lastAppImage() const;
    static Image iconImage(const IconRef& icon);

private:
    Workspace& workspace_;
};

}  // namespace waypointer
