// Turned textures: a texture whose walk along a pixel row steps through its rows (the
// fighters' parts at any angle, the main menu's opening figures), and what every texture draw
// shares with them: the span of a row and the walk across it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/Canvas.h"
#include "platform/render/CanvasKernels.h"
#include "platform/render/CanvasTexture.h"

namespace fd {

namespace canvas {

namespace {

// The first step k in [0, n] at which f0 + k * df (df > 0) is at least `bound` (n when none
// is). Estimated in floating point (`perStep` is about 1 / df), then settled in integers: a
// texture row has many runs, and a division for each was most of the cost of drawing a sparse
// one.
std::int64_t FirstStepAtLeast(std::int64_t f0, std::int64_t df, std::int64_t n, std::int64_t bound,
                              double perStep) {
    if (f0 >= bound) return 0;
    const double guess = std::ceil(static_cast<double>(bound - f0) * perStep);
    std::int64_t k = guess >= static_cast<double>(n) ? n : static_cast<std::int64_t>(guess);
    k = std::max<std::int64_t>(k, 1);
    while (k > 1 && f0 + (k - 1) * df >= bound) --k;
    while (k < n && f0 + k * df < bound) ++k;
    return k;
}

}  // namespace

std::pair<int, int> StepsWithin(std::int64_t f0, std::int64_t df, int n, bool hasLo,
                                std::int64_t lo, bool hasHi, std::int64_t hi) {
    return StepsWithin(f0, df, 1.0 / static_cast<double>(df), n, hasLo, lo, hasHi, hi);
}

std::pair<int, int> StepsWithin(std::int64_t f0, std::int64_t df, double perStep, int n, bool hasLo,
                                std::int64_t lo, bool hasHi, std::int64_t hi) {
    std::int64_t first = 0, end = n;
    if (df > 0) {
        if (hasLo) first = FirstStepAtLeast(f0, df, n, lo, perStep);
        if (hasHi) end = FirstStepAtLeast(f0, df, n, hi, perStep);
    } else {
        // f0 + k * df < b  is  -f0 + k * -df >= 1 - b.
        if (hasLo) end = FirstStepAtLeast(-f0, -df, n, 1 - lo, -perStep);
        if (hasHi) first = FirstStepAtLeast(-f0, -df, n, 1 - hi, -perStep);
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

namespace {

// What a group of four gathered texels is: all transparent, all opaque, or anything else.
enum class Group : std::uint8_t { Clear, Opaque, Mixed };

// What drawing an opaque texel does: blend it, or (untinted, or tinted with an opaque tint)
// set the pixel to it, tinted.
enum class OpaqueTexels : std::uint8_t { Blend, Copy, CopyTinted };

// Gathers the texels walked across a texture, (u + i * du) >> 16 and (v + i * dv) >> 16 for i
// in [0, n), every one inside the texture (`stride` texels wide, `rows` tall): no clamp. Says
// of each group of four (the last one short) what it is in `groups`; unless `opaque` is Blend,
// an opaque group is also written to `d` as drawing it would (`tint`: the tint's bytes).
void GatherInside(Pixel* out, Group* groups, int n, const std::uint8_t* texels, int stride,
                  int rows, std::int32_t u, std::int32_t du, std::int32_t v, std::int32_t dv,
                  OpaqueTexels opaqueTexels, const int* tint, Pixel* d) {
    auto at = [texels](std::int32_t index) {
        Pixel t;
        std::memcpy(&t, texels + static_cast<std::size_t>(index) * 4, 4);
        return t;
    };
    int i = 0;
#if defined(__SSE2__)
    // Four at a time: each lane's texel row (v >> 16) in its low half and column (u >> 16, the
    // high half of u) in its high half, so one multiply-add gives row * stride + column. The
    // halves hold them when the texture is narrower and shorter than 32768. The lanes stay
    // inside while i < n; past the last they wrap, unread.
    if (n >= 4 && stride < 32768 && rows < 32768) {
        __m128i uu = _mm_setr_epi32(u, u + du, u + 2 * du, u + 3 * du);
        __m128i vv = _mm_setr_epi32(v, v + dv, v + 2 * dv, v + 3 * dv);
        const __m128i du4 =
            _mm_set1_epi32(static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(du)));
        const __m128i dv4 =
            _mm_set1_epi32(static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(dv)));
        const __m128i weights = _mm_set1_epi32(stride | (1 << 16));
        const __m128i high = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        // Each channel times its tint byte, then the rounded division by 255 as (t * 257) >> 16
        // of t + 128: the texel kernels' arithmetic.
        const __m128i tints = _mm_setr_epi16(
            static_cast<short>(tint[0]), static_cast<short>(tint[1]), static_cast<short>(tint[2]),
            static_cast<short>(tint[3]), static_cast<short>(tint[0]), static_cast<short>(tint[1]),
            static_cast<short>(tint[2]), static_cast<short>(tint[3]));
        auto tinted = [&tints](__m128i half) {
            return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(half, tints), _mm_set1_epi16(128)),
                                   _mm_set1_epi16(257));
        };
        for (; i + 4 <= n; i += 4) {
            const __m128i index = _mm_madd_epi16(
                _mm_or_si128(_mm_srli_epi32(vv, 16), _mm_and_si128(uu, high)), weights);
            const __m128i t0 = _mm_cvtsi32_si128(static_cast<int>(at(_mm_cvtsi128_si32(index))));
            const __m128i t1 = _mm_cvtsi32_si128(
                static_cast<int>(at(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 0x55)))));
            const __m128i t2 = _mm_cvtsi32_si128(
                static_cast<int>(at(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 0xAA)))));
            const __m128i t3 = _mm_cvtsi32_si128(
                static_cast<int>(at(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 0xFF)))));
            const __m128i four =
                _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
            const int opaque =
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alpha), alpha));
            const int clear =
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alpha), _mm_setzero_si128()));
            Group g = Group::Mixed;
            if (opaque == 0xFFFF) {
                g = Group::Opaque;
                if (opaqueTexels == OpaqueTexels::Copy) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
                } else if (opaqueTexels == OpaqueTexels::CopyTinted) {
                    const __m128i zero = _mm_setzero_si128();
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                                     _mm_packus_epi16(tinted(_mm_unpacklo_epi8(four, zero)),
                                                      tinted(_mm_unpackhi_epi8(four, zero))));
                }
            } else if (clear == 0xFFFF) {
                g = Group::Clear;
            }
            groups[i / 4] = g;
            uu = _mm_add_epi32(uu, du4);
            vv = _mm_add_epi32(vv, dv4);
        }
    }
#endif
    (void)tint;
    for (int j = i; j < n; ++j) out[j] = at(((v + j * dv) >> 16) * stride + ((u + j * du) >> 16));
    for (; i < n; i += 4) groups[i / 4] = Group::Mixed;
}

// A turned draw's spans and walks, row after row: exactly those of TextureDraw::RowSpan and
// WalkFrom, which divide by det for every value they work out. Here a value is multiplied by
// 1 / det instead, which differs from the division by a few units in the last place at most,
// and divided only when it lies within a hair of a boundary the answer depends on.
class TurnedRows {
  public:
    explicit TurnedRows(const TextureDraw& draw)
        : d_(draw),
          perDet_(1.0 / draw.det),
          perDuX_(draw.duX != 0.0 ? 1.0 / draw.duX : 0.0),
          perDvX_(draw.dvX != 0.0 ? 1.0 / draw.dvX : 0.0),
          steps_(draw.WalkFrom(draw.box.x0, draw.box.y0)) {}

    std::pair<int, int> Span(int y) const {
        const Canvas::Box& box = d_.box;
        const double py = y + 0.5 - d_.oy;
        const double px0 = box.x0 + 0.5 - d_.ox;
        const double nu = d_.UTimesDet(px0, py), nv = d_.VTimesDet(px0, py);
        // The estimate only has to be close: the ends are settled on the exact test.
        double lo = box.x0, hi = box.x1;
        for (const auto& [n, df, perDf] :
             {std::tuple{nu, d_.duX, perDuX_}, std::tuple{nv, d_.dvX, perDvX_}}) {
            if (df == 0.0) {
                // The same all along the row.
                if (!AtLeastZero(n) || !BelowOne(n)) hi = lo;
                continue;
            }
            const double f0 = n * perDet_;
            const double a0 = box.x0 + (0.0 - f0) * perDf, a1 = box.x0 + (1.0 - f0) * perDf;
            lo = std::max(lo, std::min(a0, a1));
            hi = std::min(hi, std::max(a0, a1) + 1.0);
        }
        if (!(hi > lo)) return {box.x0, box.x0};
        int x0 = std::clamp(static_cast<int>(std::ceil(lo)), box.x0, box.x1);
        int x1 = std::clamp(static_cast<int>(std::ceil(hi)), x0, box.x1);
        while (x0 < x1 && !Inside(x0, py)) ++x0;
        while (x1 > x0 && !Inside(x1 - 1, py)) --x1;
        while (x0 > box.x0 && Inside(x0 - 1, py)) --x0;
        while (x1 < box.x1 && Inside(x1, py)) ++x1;
        return {x0, x1};
    }

    // The walk from pixel x0 of row y, as TextureDraw::WalkFrom steps it.
    TexelWalk WalkFrom(int x0, int y) const {
        const double px = x0 + 0.5 - d_.ox, py = y + 0.5 - d_.oy;
        return {d_.texels,  d_.tw,
                d_.th,      Fixed(d_.UTimesDet(px, py), d_.tw),
                steps_.dsu, Fixed(d_.VTimesDet(px, py), d_.th),
                steps_.dsv};
    }

  private:
    // floor(n / det * size * 65536), worked out as TextureDraw::WalkFrom does for a pixel inside.
    std::int64_t Fixed(double n, int size) const {
        const double w = n * perDet_ * size * 65536.0;
        const double f = std::floor(w);
        // The product is within a few units in the last place of the quotient's.
        const double margin = std::abs(w) * 1e-12;
        if (w - f > margin && f + 1.0 - w > margin) return static_cast<std::int64_t>(f);
        return static_cast<std::int64_t>(std::floor(n / d_.det * size * 65536.0));
    }
    // Whether n / det, rounded, is at least 0: exactly when n is 0 or has det's sign.
    bool AtLeastZero(double n) const { return n == 0.0 || (n > 0.0) == (d_.det > 0.0); }
    // Whether n / det, rounded, is below 1.
    bool BelowOne(double n) const {
        const double q = n * perDet_;
        if (q < 1.0 - 1e-9) return true;
        if (q > 1.0 + 1e-9) return false;
        return n / d_.det < 1.0;
    }
    bool Inside(int x, double py) const {
        const double px = x + 0.5 - d_.ox;
        const double nu = d_.UTimesDet(px, py), nv = d_.VTimesDet(px, py);
        return AtLeastZero(nu) && AtLeastZero(nv) && BelowOne(nu) && BelowOne(nv);
    }

    const TextureDraw& d_;
    double perDet_, perDuX_, perDvX_;
    TexelWalk steps_;  // the steps along a row, the same for every row
};

}  // namespace

}  // namespace canvas

namespace {

// Shades the n pixels of a walk: the steps whose texels lie inside the texture gathered without
// a clamp a chunk at a time and drawn as a row of texels read in place, but for the groups of
// four that blending would leave as they are (all transparent) or would set to the texels,
// tinted, as GatherInside writes them (all opaque, as `opaqueTexels` says); those at the ends whose
// walk strays past an edge (it may, by less than a texel) as they are.
void ShadeTurned(void (*shade)(Canvas::Pixel*, int, const canvas::TexelWalk&, const int*),
                 canvas::OpaqueTexels opaqueTexels, Canvas::Pixel* d, int n,
                 const canvas::TexelWalk& walk, const int* tint, double perDsu, double perDsv) {
    int first = 0, end = n;
    for (const auto& [f0, df, perDf, size] : {std::tuple{walk.su, walk.dsu, perDsu, walk.tw},
                                              std::tuple{walk.sv, walk.dsv, perDsv, walk.th}}) {
        const std::int64_t top = std::int64_t{size} * 65536;
        // The walk is a line: when both its ends are inside, every step is (as almost always).
        const std::int64_t last = f0 + (n - 1) * df;
        if (f0 >= 0 && f0 < top && last >= 0 && last < top) continue;
        if (df == 0) {
            if (f0 < 0 || f0 >= top) end = first;
            continue;
        }
        const auto [a0, a1] = canvas::StepsWithin(f0, df, perDf, n, true, 0, true, top);
        first = std::max(first, a0);
        end = std::min(end, a1);
    }
    constexpr std::int64_t kHigh = std::int64_t{1} << 30;
    if (first >= end || std::abs(walk.dsu) >= kHigh || std::abs(walk.dsv) >= kHigh) {
        shade(d, n, walk, tint);
        return;
    }
    canvas::TexelWalk part = walk;
    if (first > 0) shade(d, first, part, tint);
    // Inside, both coordinates lie in [0, 2^30): 32 bits hold them.
    auto u = static_cast<std::int32_t>(walk.su + first * walk.dsu);
    auto v = static_cast<std::int32_t>(walk.sv + first * walk.dsv);
    const auto du = static_cast<std::int32_t>(walk.dsu), dv = static_cast<std::int32_t>(walk.dsv);
    const bool copyOpaque = opaqueTexels != canvas::OpaqueTexels::Blend;
    constexpr int kChunk = 64;
    Canvas::Pixel gathered[kChunk];
    canvas::Group groups[kChunk / 4];
    for (int i = first; i < end; i += kChunk) {
        const int m = std::min(kChunk, end - i);
        canvas::GatherInside(gathered, groups, m, walk.texels, walk.tw, walk.th, u, du, v, dv,
                             opaqueTexels, tint, d + i);
        // The groups left to blend, a run at a time.
        const int count = (m + 3) / 4;
        for (int g = 0; g < count;) {
            const canvas::Group kind = groups[g];
            if (kind == canvas::Group::Clear || (copyOpaque && kind == canvas::Group::Opaque)) {
                ++g;
                continue;
            }
            int h = g + 1;
            while (h < count && groups[h] != canvas::Group::Clear &&
                   !(copyOpaque && groups[h] == canvas::Group::Opaque)) {
                ++h;
            }
            const int from = g * 4, to = std::min(m, h * 4);
            const canvas::TexelWalk run{reinterpret_cast<const std::uint8_t*>(gathered + from),
                                        to - from,
                                        1,
                                        0,
                                        65536,
                                        0,
                                        0};
            shade(d + i + from, to - from, run, tint);
            g = h;
        }
        if (i + kChunk < end) {
            u += kChunk * du;
            v += kChunk * dv;
        }
    }
    if (end < n) {
        part.su = walk.su + end * walk.dsu;
        part.sv = walk.sv + end * walk.dsv;
        shade(d + end, n - end, part, tint);
    }
}

}  // namespace

void Canvas::DrawTurned(const canvas::TextureDraw& draw) const {
    const canvas::Kernels& kernels = *kernels_;
    const auto shade = kernels.texels[static_cast<int>(draw.kind)];
    const Texture::Bounds& visible = draw.visible;
    const canvas::TurnedRows rows(draw);
    const canvas::OpaqueTexels opaqueTexels =
        draw.kind == canvas::Tint::None                          ? canvas::OpaqueTexels::Copy
        : draw.kind == canvas::Tint::Full && draw.tint[3] == 255 ? canvas::OpaqueTexels::CopyTinted
                                                                 : canvas::OpaqueTexels::Blend;
    const canvas::TexelWalk first0 = draw.WalkFrom(draw.box.x0, draw.box.y0);
    const double perDsu = first0.dsu != 0 ? 1.0 / static_cast<double>(first0.dsu) : 0.0;
    const double perDsv = first0.dsv != 0 ? 1.0 / static_cast<double>(first0.dsv) : 0.0;
    const Box& limit = draw.limit;
    for (int y = limit.y0; y < limit.y1; ++y) {
        const auto [x0, x1] = rows.Span(y);
        // The steps of the span inside the limit, each with the texel it has in the whole span.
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
        canvas::TexelWalk walk = rows.WalkFrom(x0, y);
        int first = from, end = to;
        for (const auto& [f0, df, perDf, lo, hi, size] :
             {std::tuple{walk.su, walk.dsu, perDsu, visible.x0, visible.x1, draw.tw},
              std::tuple{walk.sv, walk.dsv, perDsv, visible.y0, visible.y1, draw.th}}) {
            if (df == 0) {
                const std::int64_t texel = std::clamp<std::int64_t>(f0 >> 16, 0, size - 1);
                if (texel < lo || texel >= hi) end = first;
                continue;
            }
            const auto [a0, a1] =
                canvas::StepsWithin(f0, df, perDf, n, lo > 0, std::int64_t{lo} * 65536, hi < size,
                                    std::int64_t{hi} * 65536);
            first = std::max(first, a0);
            end = std::min(end, a1);
        }
        if (first >= end) continue;
        walk.su += first * walk.dsu;
        walk.sv += first * walk.dsv;
        ShadeTurned(shade, opaqueTexels, d + first, end - first, walk, draw.tint, perDsu, perDsv);
    }
}

}  // namespace fd
