#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "platform/ReticleWindow.hpp"
#include "reticle/PaintedReticleView.hpp"
#include "wayland/LayerShellOverlay.hpp"
#include "wayland/ShmBuffer.hpp"

namespace waypointer::linux_platform {

// The reticle panel on a Wayland compositor with layer-shell: while it shows, it is a
// subsurface of the overlay over the output that holds it, painted by PaintedReticleView into
// shared-memory buffers at that output's scale. Showing it keeps the overlays mapped. Fades
// are repaints at a lower opacity, since the protocols here have no surface opacity. The
// overlay takes the pointer, so clicks on a cell and drags over the cells come through it.
class LayerShellReticleWindow : public ReticleWindow, public PaintedReticleView {
public:
    // The display and overlay must outlive the window.
    LayerShellReticleWindow(WaylandDisplay& display, LayerShellOverlay& overlay);
    ~LayerShellReticleWindow() override;
    LayerShellReticleWindow(const LayerShellReticleWindow&) = delete;
    LayerShellReticleWindow& operator=(const LayerShellReticleWindow&) = delete;

    // ReticleWindow, in global coordinates (origin at the bottom left of all outputs).
    Size frameSize() const override;
    Point frameOrigin() const override { return origin_; }
    void setFrameOrigin(const Point& origin) override;
    bool isVisible() const override { return visible_; }
    void orderFront() override;
    void orderOut() override;
    void setAlpha(double alpha) override;
    void animateAlpha(double alpha, double seconds) override;

protected:
    void cellsChanged(const QRect& area) override;

private:
    // Puts the panel on the overlay of the output that holds its centre, at its origin.
    void place();
    void createSurface(OverlaySurface& parent);
    void destroySurface();
    void pointerChanged(const LayerShellOverlay::PointerChange& change);
    // The point of the panel (y down) at the global location.
    QPointF panelPoint(const Point& location) const;
    void dragChanged(const LayerShellOverlay::DragChange& change);
    void dragOver(const Point& location);
    void completeDrop();
    void stepFade();
    void scheduleRepaint();
    void repaint();
    // Brings the full-opacity picture of the panel up to date at the current scale.
    void updateContent();
    ShmBuffer* freeBuffer();

    WaylandDisplay& display_;
    LayerShellOverlay& overlay_;
    Point origin_;
    bool visible_ = false;
    Subscription hold_;
    OverlaySurface* parent_ = nullptr;
    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    int scale_ = 1;
    // The panel at full opacity; each frame is this at the fade's opacity.
    QImage content_;
    QRegion outdated_;
    std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
    QTimer repaintTimer_;
    double alpha_ = 1;
    double fadeFrom_ = 1;
    double fadeTo_ = 1;
    double fadeSeconds_ = 0;
    QElapsedTimer fadeClock_;
    QTimer fadeTimer_;
    // What the drag over the panel carries, once its source has sent it; where it is, and
    // whether it was dropped before its contents came.
    std::optional<DragPasteboard> dragContents_;
    Point dragLocation_;
    bool dropWaiting_ = false;
    Subscription mappingObserver_;
    Subscription dragObserver_;
    Subscription pointerObserver_;
};

}  // namespace waypointer::linux_platform
