#include "graphics/ContrastingShade.hpp"

#include <algorithm>
#include <cmath>

namespace waypointer {

namespace {

// A component's sRGB encoding and the light it stands for.
double toLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double toEncoded(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Every component's light moved the same share of the way to `target` (0 or 1), which moves
// the luminance by that share too.
Color mixedTowards(const Color& color, double target, double share) {
    const auto mix = [&](double encoded) {
        const double linear = toLinear(std::clamp(encoded, 0.0, 1.0));
        return toEncoded(linear + (target - linear) * share);
    };
    return {mix(color.red), mix(color.green), mix(color.blue), 1};
}

// Luminance is offset by the light a screen reflects before ratios are taken.
constexpr double flare = 0.05;

}  // namespace

double relativeLuminance(const Color& color) {
    const auto light = [](double encoded) { return toLinear(std::clamp(encoded, 0.0, 1.0)); };
    return 0.2126 * light(color.red) + 0.7152 * light(color.green) + 0.0722 * light(color.blue);
}

double contrastRatio(const Color& one, const Color& other) {
    const double a = relativeLuminance(one) + flare;
    const double b = relativeLuminance(other) + flare;
    return std::max(a, b) / std::min(a, b);
}

Color composedOver(const Color& top, const Color& bottom) {
    const double alpha = std::clamp(top.alpha, 0.0, 1.0);
    const auto over = [alpha](double upper, double lower) {
        return upper * alpha + lower * (1 - alpha);
    };
    return {over(top.red, bottom.red), over(top.green, bottom.green), over(top.blue, bottom.blue),
            1};
}

Color contrastingShade(const Color& backdrop, double ratio) {
    const double luminance = relativeLuminance(backdrop);
    const double darkest = (luminance + flare) / flare;
    const double lightest = (1 + flare) / (luminance + flare);
    if (darkest >= lightest) {
        const double wanted = std::max(0.0, (luminance + flare) / ratio - flare);
        const double share = luminance > 0 ? 1 - wanted / luminance : 1;
        return mixedTowards(backdrop, 0, std::clamp(share, 0.0, 1.0));
    }
    const double wanted = std::min(1.0, (luminance + flare) * ratio - flare);
    const double share = luminance < 1 ? (wanted - luminance) / (1 - luminance) : 1;
    return mixedTowards(backdrop, 1, std::clamp(share, 0.0, 1.0));
}

}  // namespace waypointer
