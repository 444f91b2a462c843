#include "preferences/DistanceControl.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace waypointer::linux_platform {

namespace {

constexpr int sliderWidth = 180;
constexpr int pageStep = 10;

}  // namespace

DistanceControl::DistanceControl(const QString& name, int minimum, int maximum,
                                 std::optional<int> noLimit, QWidget* parent)
    : QWidget(parent),
      slider_(new QSlider(Qt::Horizontal, this)),
      value_(new QLabel(this)),
      noLimit_(noLimit) {
    slider_->setRange(minimum, maximum);
    slider_->setPageStep(pageStep);
    // Without tracking, valueChanged waits for the end of a drag, while sliderMoved still fires
    // along the way.
    slider_->setTracking(false);
    slider_->setFixedWidth(sliderWidth);
    slider_->setAccessibleName(name);
    // Wide enough for the longest value, so the row does not shift while the slider moves.
    const QFontMetrics metrics(value_->font());
    value_->setMinimumWidth(std::max(metrics.horizontalAdvance(tr("No limit")),
                                     metrics.horizontalAdvance(tr("%1 pt").arg(maximum))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(slider_);
    row->addWidget(value_);
    connect(slider_, &QSlider::sliderMoved, this, [this](int points) { showValue(points); });
    connect(slider_, &QSlider::valueChanged, this, [this](int points) {
        showValue(points);
        if (changed_) {
            changed_(points);
        }
    });
    // The range was set before the signals were connected, so the label needs its first text here.
    showValue(slider_->value());
}

void DistanceControl::setValue(int points) {
    // The blocked signal would also have updated the label, so that is done by hand, from the
    // slider's value, which is kept in range: with a maximum of 100, 150 shows as 100.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(points);
    showValue(slider_->value());
}

// A screen reader reads the slider's value as the screen shows it, with its unit, rather than
// the bare number (the outer limit's highest number means no limit).
void DistanceControl::showValue(int points) {
    const bool unlimited = noLimit_ && points >= *noLimit_;
    value_->setText(unlimited ? tr("No limit") : tr("%1 pt").arg(points));
    slider_->setAccessibleDescription(
        unlimited ? tr("No limit") : (points == 1 ? tr("1 point") : tr("%1 points").arg(points)));
}

}  // namespace waypointer::linux_platform
