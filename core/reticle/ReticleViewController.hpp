#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/NotificationCenter.hpp"
#include "graphics/Image.hpp"
#include "icons/BadgeManagerDelegate.hpp"
#include "model/Action.hpp"
#include "model/Directional.hpp"
#include "platform/ReticleView.hpp"
#include "reticle/ReticleButton.hpp"

namespace waypointer {

class ImageManager;
class ReticleSelectionDelegate;

// What the reticle's nine cells show: pictures from the displayed cell set, the selection
// highlight, running marks and the optional panel background. The platform view only draws;
// drags over its cells go to one ReticleButton per cell. A badge change redraws the cells.
class ReticleViewController : public ReticleDropTarget, public BadgeManagerDelegate {
public:
    // The panel draws on what its cells use, and on the pictures.
    ReticleViewController(const ReticleButton::Services& services, ImageManager& pictures,
                          ReticleView& view);
    ~ReticleViewController() override;

    // The selection the panel shows; handed on to every cell.
    void setDelegate(ReticleSelectionDelegate* selection);

    void refreshCells();
    void updateRunningMarks();
    void showHighlight(std::optional<Directional> d);
    void hideHighlights();
    void hideHighlight(Directional d);
    void flashHighlight();
    // Arrow-key navigation: t up, l left, r right, b down.
    void moveSelection(Directional key);
    void setCentreImage(const std::optional<Image>& image);

    void viewWillAppear();

    bool hasImage(Directional d) const { return images_[indexOf(d)].has_value(); }
    // The cell's own picture.
    const std::optional<Image>& image(Directional d) const { return images_[indexOf(d)]; }
    // Shows a picture in the cell for a while, keeping the cell's own.
    void displayImage(Directional d, const Image& image);
    bool isHighlightVisible(Directional d) const { return highlightVisible_[indexOf(d)]; }
    // The far set's Action while the far ring is shown (falling back to the main set).
    OptionalAction displayedAction(Directional d) const;

    DragOperation dragEntered(Directional d, const DragPasteboard& pasteboard) override;
    void dragExited(Directional d) override;
    bool prepareForDrop(Directional d) override;
    DragOperation performDrop(Directional d, const DragPasteboard& pasteboard) override;

    void badgesUpdated() override { refreshCells(); }

private:
    void observeNotifications();
    void badgesToggled();
    // Makes this controller the delegate of the image manager's badge manager, if there is one.
    void followBadges();
    void setImage(Directional d, const std::optional<Image>& image);
    void setHighlightVisible(Directional d, bool visible);
    std::optional<Image> cellPicture(const Action& action) const;
    void refreshLastAppCells();
    void frontAppChanged();
    void applyBackground();
    void onCellClicked(Directional d);

    const ReticleButton::Services services_;
    ImageManager& pictures_;
    ReticleView& view_;
    ReticleSelectionDelegate* delegate_ = nullptr;
    std::array<std::optional<Image>, 9> images_;
    std::array<std::unique_ptr<ReticleButton>, 9> buttons_;
    std::array<bool, 9> highlightVisible_{};
    bool backgroundVisible_ = false;
    std::vector<Directional> lastAppCells_;
    std::vector<Subscription> observers_;
};

}  // namespace waypointer
