/*
 * Turns drawing calls into entries of one list, which tests read whole, by name or by operation.
 * Each recorded operation appends an entry through a common helper and then fills in the fields it
 * uses. Text measuring and system colours are plain answers that leave no entry, so asking for
 * them does not disturb the recorded order.
 */
#include "testing/RecordingCanvas.hpp"

#include <algorithm>

namespace waypointer::testing {

namespace {

// Counts the bytes that start a UTF-8 character by skipping continuation bytes, whose top two bits
// are 10. An "é" stored as C3 A9 counts once: C3 & C0 is C0, but A9 & C0 is 80.
std::size_t codePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

}  // namespace

// The returned reference holds only until the next entry is added, as growing the vector may move
// its elements.
RecordingCanvas::Call& RecordingCanvas::record(const std::string& operation) {
    calls.emplace_back();
    calls.back().operation = operation;
    return calls.back();
}

std::vector<std::string> RecordingCanvas::operations() const {
    std::vector<std::string> names;
    for (const auto& call : calls) {
        names.push_back(call.operation);
    }
    return names;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::callsOf(const std::string& operation) const {
    std::vector<Call> matching;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(matching),
                 [&](const Call& call) { return call.operation == operation; });
    return matching;
}

void RecordingCanvas::drawTinted(const std::function<void(Canvas&, const Rect&)>& draw,
                                 const Rect& rect, const Color& tint) {
    Call& call = record("drawTinted");
    call.rect = rect;
    call.color = tint;
    // Runs last: the layer records on this same canvas, which may invalidate `call`, and its
    // entries must follow this one.
    draw(*this, rect);
}

Color RecordingCanvas::meanColor(const std::function<void(Canvas&, const Rect&)>&, const Rect&,
                                 const Rect& area) {
    // The drawing function is never run, so nothing it would draw enters the list.
    record("meanColor").rect = area;
    return measuredColor;
}

void RecordingCanvas::drawIcon(const IconRef& icon, const Rect& rect) {
    Call& call = record("drawIcon");
    call.rect = rect;
    call.text = icon.name;
}

void RecordingCanvas::fillRoundedRect(const Rect& rect, double radiusX, double,
                                      const Color& color) {
    Call& call = record("fillRoundedRect");
    call.rect = rect;
    call.radius = radiusX;
    call.color = color;
}

void RecordingCanvas::fillOval(const Rect& rect, const Color& color) {
    Call& call = record("fillOval");
    call.rect = rect;
    call.color = color;
}

void RecordingCanvas::strokeOval(const Rect& rect, double lineWidth, const Color& color) {
    Call& call = record("strokeOval");
    call.rect = rect;
    call.lineWidth = lineWidth;
    call.color = color;
}

Size RecordingCanvas::measureText(const std::string& text, const TextStyle& style) const {
    // With size 10, "MP" measures 0.6 x 10 x 2 = 12 wide and 1.2 x 10 = 12 high; an empty text has
    // no width but keeps its height.
    return {0.6 * style.size * static_cast<double>(codePoints(text)), 1.2 * style.size};
}

void RecordingCanvas::drawText(const std::string& text, const Point& origin,
                               const TextStyle& style) {
    Call& call = record("drawText");
    call.text = text;
    call.origin = origin;
    call.style = style;
}

Color RecordingCanvas::systemColor(SystemColor which) const {
    // Every system colour other than red is answered with the window background.
    return which == SystemColor::red ? red : windowBackground;
}

void RecordingCanvas::saveState() {
    record("saveState");
}

void RecordingCanvas::restoreState() {
    record("restoreState");
}

void RecordingCanvas::setShadow(const Shadow& shadow) {
    record("setShadow").shadow = shadow;
}

}  // namespace waypointer::testing
