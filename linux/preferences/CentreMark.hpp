#pragma once

#include <QWidget>

namespace waypointer::linux_platform {

// The middle of the position grid, where the pointer is when the panel opens: a ring in the
// palette's text colour, which stands out from the window's background in light and dark
// palettes alike. It is painted anew from the palette in use, so it follows palette changes.
class CentreMark : public QWidget {
public:
    CentreMark(const QSize& size, QWidget* parent);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace waypointer::linux_platform
