// Turned textures: a texture whose walk along a pixel row steps through its rows (the
// fighters' parts at any angle, the main menu's opening figures), and what every texture draw
// shares with them: the span of a row and the walk across it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "platform/render/Canvas.h"
#include "platform/render/CanvasKernels.h"
#include "platform/render/CanvasTexture.h"

namespace fd {

namespace canvas {

namespace {

// The first step k in [0, n] at which f0 + k * df (df > 0) is at least `bound` (n when none
// is). Estimated in floating point, then settled in integers: a texture row has many runs,
// and a division for each was most of the cost of drawing a sparse one.
std::int64_t FirstStepAtLeast(std::int64_t f0, std::int64_t df, std::int64_t n,
                              std::int64_t bound) {
    if (f0 >= bound) return 0;
    const double guess = std::ceil(static_cast<double>(bound - f0) / static_cast<double>(df));
    std::int64_t k = guess >= static_cast<double>(n) ? n : static_cast<std::int64_t>(guess);
    k = std::max<std::int64_t>(k, 1);
    while (k > 1 && f0 + (k - 1) * df >= bound) --k;
    while (k < n && f0 + k * df < bound) ++k;
    return k;
}

}  // namespace

std::pair<int, int> StepsWithin(std::int64_t f0, std::int64_t df, int n, bool hasLo,
                                std::int64_t lo, bool hasHi, std::int64_t hi) {
    std::int64_t first = 0, end = n;
    if (df > 0) {
        if (hasLo) first = FirstStepAtLeast(f0, df, n, lo);
        if (hasHi) end = FirstStepAtLeast(f0, df, n, hi);
    } else {
        // f0 + k * df < b  is  -f0 + k * -df >= 1 - b.
        if (hasLo) end = FirstStepAtLeast(-f0, -df, n, 1 - lo);
        if (hasHi) first = FirstStepAtLeast(-f0, -df, n, 1 - hi);
    }
    if (end <= first) return {0, 0};
    return {static_cast<int>(first), static_cast<int>(end)};
}

std::pair<int, int> TextureDraw::RowSpan(int y) const {
    const double py = y + 0.5 - oy;
    auto inside = [&](int x) {
        const double px = x + 0.5 - ox;
        const double u = U(px, py), v = V(px, py);
        return u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0;
    };
    double lo = box.x0, hi = box.x1;
    const double u0 = U(box.x0 + 0.5 - ox, py), v0 = V(box.x0 + 0.5 - ox, py);
    for (const auto& [f0, df] : {std::pair{u0, duX}, std::pair{v0, dvX}}) {
        if (df == 0.0) {
            if (f0 < 0.0 || f0 >= 1.0) hi = lo;
            continue;
        }
        const double a0 = box.x0 + (0.0 - f0) / df, a1 = box.x0 + (1.0 - f0) / df;
        lo = std::max(lo, std::min(a0, a1));
        hi = std::min(hi, std::max(a0, a1) + 1.0);
    }
    int x0 = box.x0, x1 = box.x0;
    if (hi > lo) {
        x0 = static_cast<int>(std::ceil(lo));
        x1 = static_cast<int>(std::ceil(hi));
        x0 = std::clamp(x0, box.x0, box.x1);
        x1 = std::clamp(x1, x0, box.x1);
        while (x0 < x1 && !inside(x0)) ++x0;
        while (x1 > x0 && !inside(x1 - 1)) --x1;
        while (x0 > box.x0 && inside(x0 - 1)) --x0;
        while (x1 < box.x1 && inside(x1)) ++x1;
    }
    return {x0, x1};
}

TexelWalk TextureDraw::WalkFrom(int x0, int y) const {
    const double px = x0 + 0.5 - ox, py = y + 0.5 - oy;
    constexpr double kOne = 65536.0;
    // A span is at most Canvas::kMaxSize long, so steps bounded by 2^40 cannot overflow.
    constexpr double kMaxStep = 1099511627776.0;
    return {texels,
            tw,
            th,
            static_cast<std::int64_t>(std::floor(U(px, py) * tw * kOne)),
            static_cast<std::int64_t>(std::clamp(duX * tw * kOne, -kMaxStep, kMaxStep)),
            static_cast<std::int64_t>(std::floor(V(px, py) * th * kOne)),
            static_cast<std::int64_t>(std::clamp(dvX * th * kOne, -kMaxStep, kMaxStep))};
}

}  // namespace canvas

void Canvas::DrawTurned(const canvas::TextureDraw& draw) const {
    const canvas::Kernels& kernels = *kernels_;
    const auto shade = kernels.texels[static_cast<int>(draw.kind)];
    const Texture::Bounds& visible = draw.visible;
    const Box& limit = draw.limit;
    for (int y = limit.y0; y < limit.y1; ++y) {
        const auto [x0, x1] = draw.RowSpan(y);
        // The steps of the span inside the limit.
        const int from = std::max(x0, limit.x0) - x0, to = std::min(x1, limit.x1) - x0;
        if (from >= to) continue;
        Pixel* d = RawRow(y) + x0;
        const int n = x1 - x0;
        if (draw.solid) {
            if (draw.solidAlpha == 255) {
                std::fill(d + from, d + to, draw.solidColour);
            } else {
                kernels.blend(d + from, to - from, draw.solidColour, draw.solidAlpha);
            }
            continue;
        }
        // Only the steps whose texel lies in the box of the visible texels (the rest are
        // transparent, and blending them leaves the pixels as they are).
        canvas::TexelWalk walk = draw.WalkFrom(x0, y);
        int first = from, end = to;
        for (const auto& [f0, df, lo, hi, size] :
             {std::tuple{walk.su, walk.dsu, visible.x0, visible.x1, draw.tw},
              std::tuple{walk.sv, walk.dsv, visible.y0, visible.y1, draw.th}}) {
            if (df == 0) {
                const std::int64_t texel = std::clamp<std::int64_t>(f0 >> 16, 0, size - 1);
                if (texel < lo || texel >= hi) end = first;
                continue;
            }
            const auto [a0, a1] = canvas::StepsWithin(f0, df, n, lo > 0, std::int64_t{lo} * 65536,
                                                      hi < size, std::int64_t{hi} * 65536);
            first = std::max(first, a0);
            end = std::min(end, a1);
        }
        if (first >= end) continue;
        walk.su += first * walk.dsu;
        walk.sv += first * walk.dsv;
        shade(d + first, end - first, walk, draw.tint);
    }
}

}  // namespace fd
