// How well one colour reads on another, by the WCAG formula: relative luminance of the sRGB
// channels, and the ratio (lighter + 0.05) / (darker + 0.05), from 1 (none) to 21.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/render/Geometry.h"

namespace fd {

inline double RelativeLuminance(Color c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White or a near-black, whichever reads better on `background`.
inline Color ReadableOn(Color background) {
    constexpr Color kLight{1.0f, 1.0f, 1.0f, 1.0f};
    constexpr Color kDark{0.06f, 0.07f, 0.1f, 1.0f};
    return ContrastRatio(kLight, background) >= ContrastRatio(kDark, background) ? kLight : kDark;
}

}  // namespace fd
