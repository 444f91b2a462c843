#pragma once

#include <QPixmap>
#include <QPropertyAnimation>
#include <QWidget>

#include "platform/ReticleWindow.hpp"
#include "reticle/CompositorWatch.hpp"
#include "reticle/PaintedReticleView.hpp"
#include "reticle/XftDpiWatch.hpp"

namespace waypointer::linux_platform {

// The reticle panel: one frameless, override-redirect window that never takes the focus, so
// the application the user came from stays active. It is created once and afterwards only
// shown, moved, faded and hidden. The nine cells are painted by PaintedReticleView.
// Translucency needs a compositor; without one, what lay beneath the panel when it was shown
// or moved is painted first, so transparent parts do not turn black. That picture is taken with
// a compositor too, since one can stop (or start) while the panel shows. The panel grows and
// shrinks with the desktop's font resolution (Xft.dpi) as it changes while the program runs,
// which Qt's own scale does not follow.
class QtReticleWindow : public QWidget, public ReticleWindow, public PaintedReticleView {
public:
    QtReticleWindow();

    // ReticleWindow. Global points have their origin at the desktop's bottom left. frameSize
    // and isVisible hide QWidget's members of the same names; they mean the same here.
    Size frameSize() const override;
    Point frameOrigin() const override;
    void setFrameOrigin(const Point& origin) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    void setAlpha(double alpha) override;
    void animateAlpha(double alpha, double seconds) override;

protected:
    void cellsChanged(const QRect& area) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Drops arrive as Qt drags.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What lies beneath the area (Qt's global coordinates) on the screen, without the panel.
    QPixmap grabBeneath(const QRect& area) const;

    void compositorChanged();
    void dpiChanged();
    // Panel points (y down) to the window's pixels and back.
    QRect toWindow(const QRect& area) const;
    QPointF toPanel(const QPointF& position) const { return position / scale_; }

    QPropertyAnimation fade_;
    // What lies beneath the shown panel; painted while no compositor runs.
    QPixmap underlay_;
    bool composited_ = true;
    CompositorWatch compositorWatch_;
    XftDpiWatch dpiWatch_;
    // Xft.dpi as the program started, which Qt's scale stands for.
    double startDpi_;
    double scale_ = 1;
};

}  // namespace waypointer::linux_platform
