#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QSlider;

namespace waypointer::linux_platform {

// One distance of the preferences: a slider with its value in points beside it. The value is
// reported when the user lets go of the slider or moves it with the keyboard; while dragging
// only the shown value follows.
class DistanceControl : public QWidget {
public:
    using Changed = std::function<void(int points)>;

    // At `noLimit`, when given, the value shows as no limit at all.
    DistanceControl(const QString& name, int minimum, int maximum,
                    std::optional<int> noLimit = std::nullopt, QWidget* parent = nullptr);

    // Shows the value without reporting it.
    void setValue(int points);
    void setChanged(Changed changed) { changed_ = std::move(changed); }
    QSlider* slider() const { return slider_; }

private:
    void showValue(int points);

    QSlider* slider_;
    QLabel* value_;
    std::optional<int> noLimit_;
    Changed changed_;
};

}  // namespace waypointer::linux_platform
