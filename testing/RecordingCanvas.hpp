#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.hpp"

namespace waypointer::testing {

// A canvas that records every call, in order. Text is measured as 0.6 x size wide per
// character (code point) and 1.2 x size high, so text geometry is predictable.
class RecordingCanvas : public Canvas {
public:
    // One call; only the fields its operation uses are set.
    struct Call {
        std::string operation;
        Rect rect;
        double radius = 0;
        double lineWidth = 0;
        Color color;
        std::string text;
        Point origin;
        TextStyle style;
        Shadow shadow;
    };

    static constexpr Color windowBackground{0.9, 0.9, 0.9, 1};
    static constexpr Color red{1, 0.2, 0.2, 1};

    std::vector<Call> calls;
    // What meanColor reports, whatever would be drawn.
    Color measuredColor = windowBackground;

    // The operation names, in order.
    std::vector<std::string> operations() const;
    // The calls of one operation, in order.
    std::vector<Call> callsOf(const std::string& operation) const;

    void drawIcon(const IconRef& icon, const Rect& rect) override;
    // Recorded with its rectangle and tint, followed by what the layer draws.
    void drawTinted(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                    const Color& tint) override;
    // Recorded with the area measured; what it would draw is not.
    Color meanColor(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                    const Rect& area) override;
    void fillRoundedRect(const Rect& rect, double radiusX, double radiusY,
                         const Color& color) override;
    void fillOval(const Rect& rect, const Color& color) override;
    void strokeOval(const Rect& rect, double lineWidth, const Color& color) override;
    Size measureText(const std::string& text, const TextStyle& style) const override;
    void drawText(const std::string& text, const Point& origin, const TextStyle& style) override;
    Color systemColor(SystemColor which) const override;
    void saveState() override;
    void restoreState() override;
    void setShadow(const Shadow& shadow) override;

private:
    Call& record(const std::string& operation);
};

}  // namespace waypointer::testing
