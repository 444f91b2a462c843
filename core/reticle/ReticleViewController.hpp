#pragma once

#include <array>
#include <optional>
#include <vector>

#include "foundation/NotificationCenter.hpp"
#include "graphics/Image.hpp"
#include "model/Action.hpp"
#include "model/Directional.hpp"
#include "platform/ReticleView.hpp"

namespace waypointer {

class AppContext;
class ReticleManager;
struct InstalledApp;

// What the reticle's nine cells show: pictures from the displayed cell set, the selection
// highlight, running marks and the optional panel background. The platform view only draws.
class ReticleViewController {
public:
    ReticleViewController(AppContext& context, ReticleView& view);
    ~ReticleViewController();

    void setDelegate(ReticleManager* manager) { delegate_ = manager; }

    void refreshCells();
    void updateRunningMarks();
    void showHighlight(std::optional<Directional> d);
    void hideHighlights();
    void flashHighlight();
    // Arrow-key navigation: t up, l left, r right, b down.
    void moveSelection(Directional key);
    void setCentreImage(const std::optional<Image>& image);

    void viewWillAppear();
    void viewDidAppear();

    bool hasImage(Directional d) const { return hasImage_[indexOf(d)]; }
    bool isHighlightVisible(Directional d) const { return highlightVisible_[indexOf(d)]; }
    // The far set's Action while the far ring is shown (falling back to the main set).
    OptionalAction displayedAction(Directional d) const;

private:
    void observeNotifications();
    void badgesToggled();
    void setImage(Directional d, const std::optional<Image>& image);
    void setHighlightVisible(Directional d, bool visible);
    std::optional<Image> cellPicture(const Action& action, bool dark) const;
    std::optional<Image> lastAppIcon(const InstalledApp& app) const;
    void refreshLastAppCells();
    void frontAppChanged();
    void applyBackground();
    void onCellClicked(Directional d);

    AppContext& context_;
    ReticleView& view_;
    ReticleManager* delegate_ = nullptr;
    std::array<bool, 9> hasImage_{};
    std::array<bool, 9> highlightVisible_{};
    bool backgroundVisible_ = false;
    std::vector<Directional> lastAppCells_;
    std::vector<NotificationCenter::Token> observers_;
};

}  // namespace waypointer
