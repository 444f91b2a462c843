#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graphics/Image.hpp"
#include "model/Action.hpp"
#include "model/Directional.hpp"
#include "platform/Conventions.hpp"
#include "platform/FileInfo.hpp"
#include "platform/ReticleView.hpp"
#include "platform/Workspace.hpp"

namespace waypointer {

class Defaults;
class FileUtil;
class FrontmostAppDetection;
class NotificationCenter;
class ReticleSelectionDelegate;
class ReticleSpecModel;
class ReticleViewController;

// One cell of the reticle as a drop target. A single dropped application takes the cell over;
// otherwise the dropped items open with the cell's application, or the dropped files move
// into the cell's folder. While a drag is over the cell its picture is shown darkened.
class ReticleButton {
public:
    struct Services {
        Defaults& defaults;
        ReticleSpecModel& model;
        NotificationCenter& notifications;
        FrontmostAppDetection& frontmostApp;
        Workspace& workspace;
        FileInfo& files;
        FileUtil& fileUtil;
        const Conventions& conventions;
    };

    ReticleButton(Services services, ReticleViewController& controller, Directional position);

    void setSelection(ReticleSelectionDelegate* selection) { selection_ = selection; }

    DragOperation dropOperationFor(const DragPasteboard& pasteboard);
    void dragExited();
    bool prepareForDrop();
    // What the drop did, as the drag source is to hear it (see ReticleDropTarget).
    DragOperation performDrop(const DragPasteboard& pasteboard);

    bool isReceivingDrag() const { return isReceivingDrag_; }

private:
    bool isReplacementCandidate(const DragPasteboard& pasteboard) const;
    bool takeOverCell(const std::string& applicationPath);
    DragOperation performGeneralDrop(const DragPasteboard& pasteboard);
    DragOperation dropOnFile(const std::string& path, const DragPasteboard& pasteboard);
    DragOperation moveIntoFolder(const std::string& folder, const DragPasteboard& pasteboard);
    DragOperation openWithApplication(const DragPasteboard& pasteboard,
                                      const std::string& bundleId);
    DragOperation openWithApplicationAt(const DragPasteboard& pasteboard,
                                        const std::string& applicationPath);
    void setReceivingDrag(bool receiving);
    void updateDragTint();

    Services services_;
    ReticleViewController& controller_;
    ReticleSelectionDelegate* selection_ = nullptr;
    const Directional position_;
    std::optional<Image> untintedImage_;
    bool isReceivingDrag_ = false;
};

}  // namespace waypointer
