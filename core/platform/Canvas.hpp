#pragma once

#include <functional>

#include <string>

#include "geometry/Geometry.hpp"
#include "graphics/Color.hpp"
#include "graphics/IconRef.hpp"

namespace waypointer {

enum class FontWeight { regular, semibold };

// Text in the platform's system font.
struct TextStyle {
    double size = 13;
    FontWeight weight = FontWeight::regular;
    Color color{0, 0, 0, 1};
    bool operator==(const TextStyle&) const = default;
};

// A shadow cast by everything drawn after it is set, until the state is restored. The offset
// is in points, y up.
struct Shadow {
    Size offset;
    double blurRadius = 0;
    Color color{0, 0, 0, 1.0 / 3};
    bool operator==(const Shadow&) const = default;
};

// Colours the platform defines, resolved at drawing time for the current appearance.
enum class SystemColor { windowBackground, red };

// What a picture's drawing procedure draws on. Coordinates are points with the origin at the
// bottom left of the picture; the platform paints at the screen's device pixel ratio.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void drawIcon(const IconRef& icon, const Rect& rect) = 0;
    virtual void fillRoundedRect(const Rect& rect, double radiusX, double radiusY,
                                 const Color& color) = 0;
    virtual void fillOval(const Rect& rect, const Color& color) = 0;
    virtual void strokeOval(const Rect& rect, double lineWidth, const Color& color) = 0;

    // The size of the text's line box: its advance and its line height.
    virtual Size measureText(const std::string& text, const TextStyle& style) const = 0;
    // Draws the text with the bottom left of its line box at `origin`.
    virtual void drawText(const std::string& text, const Point& origin, const TextStyle& style) = 0;

    virtual Color systemColor(SystemColor which) const = 0;

    // The state saved and restored is the shadow.
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    virtual void setShadow(const Shadow& shadow) = 0;

    // Draws what `draw` draws into `rect`, in a layer of its own whose opaque pixels all take
    // the tint (source-atop), then composes the layer onto the canvas.
    virtual void drawTinted(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                            const Color& tint) = 0;
    // The mean colour of what `draw` would draw into `rect`, over the part `area` of it, with
    // nothing drawn on the canvas: each colour weighs as much as it covers of its pixel, and
    // the alpha is the mean coverage (transparent where nothing would be drawn).
    virtual Color meanColor(const std::function<void(Canvas&, const Rect&)>& draw, const Rect& rect,
                            const Rect& area) = 0;
};

}  // namespace waypointer
