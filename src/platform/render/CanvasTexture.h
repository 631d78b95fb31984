// What Canvas.cpp (upright textures) and CanvasTurned.cpp (turned ones) share when drawing a
// texture: the byte arithmetic, the walk of a run's steps, and one draw's mapping from pixels
// to texels. Only those two files use this header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/render/Canvas.h"
#include "platform/render/CanvasKernels.h"

namespace fd::canvas {

// x / 255, rounded, for x in 0 .. 255 * 255.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline Pixel Pack(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    Pixel p;
    std::memcpy(&p, bytes, 4);
    return p;
}

// The steps k in [0, n) at which f0 + k * df (df != 0) lies in [lo, hi), with 1 / df (about)
// worked out already, for many walks with the same step; `lo` and `hi` absent mean no bound on
// that side.
std::pair<int, int> StepsWithin(std::int64_t f0, std::int64_t df, double perStep, int n, bool hasLo,
                                std::int64_t lo, bool hasHi, std::int64_t hi);
// The same without 1 / df. A texture drawn at its size (a step of one texel) needs no division:
// a bound b is first reached at step ceil((b - f0) / 65536).
inline std::pair<int, int> StepsWithin(std::int64_t f0, std::int64_t df, int n, bool hasLo,
                                       std::int64_t lo, bool hasHi, std::int64_t hi) {
    if (df != 65536) {
        return StepsWithin(f0, df, 1.0 / static_cast<double>(df), n, hasLo, lo, hasHi, hi);
    }
    auto firstAtLeast = [f0, n](std::int64_t bound) {
        return bound <= f0 ? 0 : std::min<std::int64_t>(n, (bound - f0 + 65535) >> 16);
    };
    const std::int64_t first = hasLo ? firstAtLeast(lo) : 0;
    const std::int64_t end = hasHi ? firstAtLeast(hi) : n;
    if (end <= first) return {0, 0};
    return {static_cast<int>(first), static_cast<int>(end)};
}

// One texture draw, worked out once: the texture, its tint, and the inverse mapping from a
// pixel centre P = O + u * U + v * V to (u, v), inside the texture when both are in [0, 1).
struct TextureDraw {
    const Texture* texture;
    const std::uint8_t* texels;
    int tw, th;
    Canvas::Box box;  // the pixels the parallelogram's corners span, within the clip
    // The pixels written, within the box: a draw that was put off is written a few tiles at a
    // time, each pixel from the texel it takes in the whole draw.
    Canvas::Box limit;
    double ox, oy;  // O
    double ux, uy;  // U: the texture's x axis in output space
    double vx, vy;  // V: its y axis
    double det;
    double duX, dvX;  // the change of u and v from one pixel to the next along a row
    int tint[4];      // the tint's bytes R, G, B, A
    Tint kind;
    bool solid;         // one texel: one colour across every span
    int solidAlpha;     // that colour's alpha, tinted
    Pixel solidColour;  // and its bytes, tinted, alpha 255
    Texture::Bounds visible;

    // u and v times det: the same arithmetic U and V divide.
    double UTimesDet(double px, double py) const { return px * vy - py * vx; }
    double VTimesDet(double px, double py) const { return ux * py - uy * px; }
    double U(double px, double py) const { return UTimesDet(px, py) / det; }
    double V(double px, double py) const { return VTimesDet(px, py) / det; }

    // The pixels [x0, x1) of row y whose centres lie inside (x0 == x1 when none do): one span,
    // since u and v are linear along a row. Its ends are estimated from where u and v cross 0
    // and 1, then settled exactly.
    std::pair<int, int> RowSpan(int y) const;
    // The texels the span from pixel x0 of row y reads, stepped in 16.16 fixed point. Only for
    // a pixel inside: far outside, the start would not fit the walk.
    TexelWalk WalkFrom(int x0, int y) const;
    // The steps of every walk of the draw (its start left at 0).
    TexelWalk Steps() const;
};

}  // namespace fd::canvas
