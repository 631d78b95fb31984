// Turned textures: a texture whose walk along a pixel row steps through its rows (the
// fighters' parts at any angle, the main menu's opening figures), and what every texture draw
// shares with them: the span of a row and the walk across it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/render/Canvas.h"
#include "platform/render/CanvasKernels.h"
#include "platform/render/CanvasTexture.h"

// What a draw's rows are built from is inlined into each build's entry point (below).
#define FD_INLINE [[gnu::always_inline]] inline
// A lambda too: without optimisation it would be a call of its own, built for the baseline
// processor, which reads a wider caller's vectors wrong.
#define FD_INLINE_LAMBDA __attribute__((always_inline))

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

TexelWalk TextureDraw::Steps() const {
    constexpr double kOne = 65536.0;
    // A span is at most Canvas::kMaxSize long, so steps bounded by 2^40 cannot overflow.
    constexpr double kMaxStep = 1099511627776.0;
    return {texels,
            tw,
            th,
            0,
            static_cast<std::int64_t>(std::clamp(duX * tw * kOne, -kMaxStep, kMaxStep)),
            0,
            static_cast<std::int64_t>(std::clamp(dvX * th * kOne, -kMaxStep, kMaxStep))};
}

TexelWalk TextureDraw::WalkFrom(int x0, int y) const {
    const double px = x0 + 0.5 - ox, py = y + 0.5 - oy;
    constexpr double kOne = 65536.0;
    TexelWalk walk = Steps();
    walk.su = static_cast<std::int64_t>(std::floor(U(px, py) * tw * kOne));
    walk.sv = static_cast<std::int64_t>(std::floor(V(px, py) * th * kOne));
    return walk;
}

namespace {

// Gathers the texels walked across a texture, (u + i * du) >> 16 and (v + i * dv) >> 16 for i
// in [0, n), every one inside the texture (`stride` texels wide): no clamp.
void GatherInside(Pixel* out, int n, const std::uint8_t* texels, int stride, std::int32_t u,
                  std::int32_t du, std::int32_t v, std::int32_t dv) {
    for (int i = 0; i < n; ++i) {
        const std::int32_t index = ((v + i * dv) >> 16) * stride + ((u + i * du) >> 16);
        std::memcpy(&out[i], texels + static_cast<std::size_t>(index) * 4, 4);
    }
}

// A draw's gather and blend on lanes, where there are lanes (below).
template <class V, std::size_t kLayers>
class Inside;

// One texture of a walk: its texels and how they are tinted and blended. A walk draws one,
// or a texture and its twin (the same size, the same corners), each pixel from the first and
// then from the second.
struct Layer {
    const std::uint8_t* texels;
    Tint kind;
    const int* tint;  // the tint's bytes R, G, B, A
    // The kernels' build of a run of this texture's texels, clamped to the texture.
    void (*shade)(Pixel*, int, const TexelWalk&, const int*);
};

// Four (or eight) pixels at a time as 16-bit lanes, R G B A R G B A ...: the SSE2 build
// for the baseline processor, and on x86-64 with GCC an AVX2 one (its 256-bit registers work
// as two 128-bit halves, each unpacked and packed in place, so the arithmetic is the same).
#if defined(__SSE2__)
#define FD_TURNED_LANES 1

struct Sse2 {
    using R = __m128i;
    static constexpr int kPixels = 4;
    static R Load(const void* p) { return _mm_loadu_si128(static_cast<const R*>(p)); }
    static void Store(void* p, R v) { _mm_storeu_si128(static_cast<R*>(p), v); }
    static R Zero() { return _mm_setzero_si128(); }
    static R Splat32(std::int32_t v) { return _mm_set1_epi32(v); }
    static R Splat16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static R EachPixel(int c0, int c1, int c2, int c3) {
        return _mm_setr_epi16(static_cast<short>(c0), static_cast<short>(c1),
                              static_cast<short>(c2), static_cast<short>(c3),
                              static_cast<short>(c0), static_cast<short>(c1),
                              static_cast<short>(c2), static_cast<short>(c3));
    }
    // x, x + dx, x + 2 dx, ... in 32-bit lanes.
    static R Ramp(std::int32_t x, std::int32_t dx) {
        return _mm_setr_epi32(x, x + dx, x + 2 * dx, x + 3 * dx);
    }
    static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
    static R ShiftRight32(R a, int n) { return _mm_srli_epi32(a, n); }
    static R And(R a, R b) { return _mm_and_si128(a, b); }
    static R Or(R a, R b) { return _mm_or_si128(a, b); }
    static R MulAdd16(R a, R b) { return _mm_madd_epi16(a, b); }
    static R Lo(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static R Hi(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static R Pack(R lo, R hi) { return _mm_packus_epi16(lo, hi); }
    static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    static R Mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R MulHigh16(R a, R b) { return _mm_mulhi_epu16(a, b); }
    static R AlphaOfEach(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    // Whether every 32-bit lane of a equals that of b.
    static bool Equal32(R a, R b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    // The texels at the lanes' indices.
    static R Gather(const std::uint8_t* texels, R index) {
        auto texel = [texels](R i) {
            int t;
            std::memcpy(&t, texels + static_cast<std::size_t>(_mm_cvtsi128_si32(i)) * 4, 4);
            return _mm_cvtsi32_si128(t);
        };
        return _mm_unpacklo_epi64(
            _mm_unpacklo_epi32(texel(index), texel(_mm_shuffle_epi32(index, 0x55))),
            _mm_unpacklo_epi32(texel(_mm_shuffle_epi32(index, 0xAA)),
                               texel(_mm_shuffle_epi32(index, 0xFF))));
    }
};

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FD_TURNED_AVX2 1
// The 32-byte vectors pass between always-inline functions of this file only.
#pragma GCC diagnostic ignored "-Wpsabi"
#define FD_AVX2 [[gnu::target("avx2")]]
struct Avx2 {
    using R = __m256i;
    static constexpr int kPixels = 8;
    FD_AVX2 static R Load(const void* p) { return _mm256_loadu_si256(static_cast<const R*>(p)); }
    FD_AVX2 static void Store(void* p, R v) { _mm256_storeu_si256(static_cast<R*>(p), v); }
    FD_AVX2 static R Zero() { return _mm256_setzero_si256(); }
    FD_AVX2 static R Splat32(std::int32_t v) { return _mm256_set1_epi32(v); }
    FD_AVX2 static R Splat16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    FD_AVX2 static R EachPixel(int c0, int c1, int c2, int c3) {
        const auto a = static_cast<short>(c0), b = static_cast<short>(c1);
        const auto c = static_cast<short>(c2), e = static_cast<short>(c3);
        return _mm256_setr_epi16(a, b, c, e, a, b, c, e, a, b, c, e, a, b, c, e);
    }
    FD_AVX2 static R Ramp(std::int32_t x, std::int32_t dx) {
        return _mm256_setr_epi32(x, x + dx, x + 2 * dx, x + 3 * dx, x + 4 * dx, x + 5 * dx,
                                 x + 6 * dx, x + 7 * dx);
    }
    FD_AVX2 static R Add32(R a, R b) { return _mm256_add_epi32(a, b); }
    FD_AVX2 static R ShiftRight32(R a, int n) { return _mm256_srli_epi32(a, n); }
    FD_AVX2 static R And(R a, R b) { return _mm256_and_si256(a, b); }
    FD_AVX2 static R Or(R a, R b) { return _mm256_or_si256(a, b); }
    FD_AVX2 static R MulAdd16(R a, R b) { return _mm256_madd_epi16(a, b); }
    FD_AVX2 static R Lo(R v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    FD_AVX2 static R Hi(R v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    FD_AVX2 static R Pack(R lo, R hi) { return _mm256_packus_epi16(lo, hi); }
    FD_AVX2 static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
    FD_AVX2 static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    FD_AVX2 static R Mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    FD_AVX2 static R MulHigh16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    FD_AVX2 static R AlphaOfEach(R v) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
    }
    FD_AVX2 static bool Equal32(R a, R b) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
    }
    // Eight loads: this is faster here than the processor's own gather.
    FD_AVX2 static R Gather(const std::uint8_t* texels, R index) {
        alignas(32) std::int32_t at[kPixels];
        Store(at, index);
        auto texel = [texels](std::int32_t i) {
            int t;
            std::memcpy(&t, texels + static_cast<std::size_t>(i) * 4, 4);
            return t;
        };
        return _mm256_setr_epi32(texel(at[0]), texel(at[1]), texel(at[2]), texel(at[3]),
                                 texel(at[4]), texel(at[5]), texel(at[6]), texel(at[7]));
    }
};
#endif

// One layer's tint on 16-bit lanes.
template <class V>
struct LaneTint {
    using R = typename V::R;
    FD_INLINE explicit LaneTint(const Layer& layer)
        : kind(layer.kind),
          // Under an opaque tint an opaque texel sets the pixel to the tinted texel.
          set(layer.kind == Tint::None || (layer.kind == Tint::Full && layer.tint[3] == 255)),
          tints(V::EachPixel(layer.tint[0], layer.tint[1], layer.tint[2], layer.tint[3])),
          alpha(V::Splat16(layer.tint[3])),
          rest(V::Splat16(255 - layer.tint[3])) {}
    Tint kind;
    bool set;
    R tints;
    R alpha, rest;  // the tint's alpha and 255 less it, in every lane
};

// Draws the texels walked across a texture (and its twin, for kLayers 2) over n pixels,
// (u + i * du) >> 16 and (v + i * dv) >> 16 for i in [0, n), every one inside the texture,
// which is narrower and shorter than 32768 (`stride` texels wide): V::kPixels at a time, with
// the texel kernels' arithmetic ("over" on 16-bit lanes, the tint applied first unless the
// kind is None), and nothing worked out for transparent texels or, set as they are, opaque
// ones. A twin is blended over the pixels the first made, before they are stored. Made once
// a draw, for all its rows.
template <class V, std::size_t kLayers>
class Inside {
  public:
    using R = typename V::R;
    FD_INLINE Inside(const Layer* layers, int stride)
        : tints_{LaneTint<V>(layers[0]), LaneTint<V>(layers[kLayers - 1])},
          sources_{layers[0].texels, layers[kLayers - 1].texels},
          stride_(stride) {}

    FD_INLINE void Draw(Pixel* d, int n, std::int32_t u, std::int32_t du, std::int32_t v,
                        std::int32_t dv) const {
        constexpr int kN = V::kPixels;
        const R zero = V::Zero();
        const R alpha = V::Splat32(static_cast<std::int32_t>(0xFF000000u));
        const R opaqueLanes = V::EachPixel(0, 0, 0, 255);
        // (t * 257) >> 16: the rounded division by 255 of t - 128.
        auto round255 = [](R t) FD_INLINE_LAMBDA { return V::MulHigh16(t, V::Splat16(257)); };
        auto tinted = [&](const LaneTint<V>& k, R t) FD_INLINE_LAMBDA {
            return round255(V::Add16(V::Mul16(t, k.tints), V::Splat16(128)));
        };
        // Texels t over the pixels p, as 16-bit lanes.
        auto over = [&](const LaneTint<V>& k, R p, R t) FD_INLINE_LAMBDA {
            if (k.kind != Tint::None) t = tinted(k, t);
            const R a = V::AlphaOfEach(t);
            const R s = V::Or(t, opaqueLanes);
            return round255(
                V::Add16(V::Add16(V::Mul16(s, a), V::Mul16(p, V::Sub16(V::Splat16(255), a))),
                         V::Splat16(128)));
        };
        // Under a translucent tint an opaque texel is blended with the tint's alpha: the same
        // "over" with that alpha in every lane (the texel tinted first where the tint has
        // colour).
        auto overOpaque = [&](const LaneTint<V>& k, R p, R t) FD_INLINE_LAMBDA {
            const R s = k.kind == Tint::Full ? V::Or(tinted(k, t), opaqueLanes) : t;
            return round255(
                V::Add16(V::Add16(V::Mul16(s, k.alpha), V::Mul16(p, k.rest)), V::Splat16(128)));
        };
        // Each layer's texels over the pixels at `out`, which are read only when a blend needs
        // them and written only when something was drawn.
        auto pixels = [&](Pixel* out, const R* texels) FD_INLINE_LAMBDA {
            R p = zero;
            bool held = false;  // p holds the pixels as they stand
            for (std::size_t l = 0; l < kLayers; ++l) {
                const LaneTint<V>& k = tints_[l];
                R t = texels[l];
                const R a = V::And(t, alpha);
                if (V::Equal32(a, zero)) continue;
                const bool opaque = V::Equal32(a, alpha);
                if (opaque && k.set) {
                    if (k.kind != Tint::None) {
                        t = V::Pack(tinted(k, V::Lo(t)), tinted(k, V::Hi(t)));
                    }
                    p = t;
                    held = true;
                    continue;
                }
                if (!held) p = V::Load(out);
                held = true;
                const R lo = V::Lo(p), hi = V::Hi(p), tlo = V::Lo(t), thi = V::Hi(t);
                p = opaque ? V::Pack(overOpaque(k, lo, tlo), overOpaque(k, hi, thi))
                           : V::Pack(over(k, lo, tlo), over(k, hi, thi));
            }
            if (held) V::Store(out, p);
        };
        int i = 0;
        if (n >= kN) {
            // Each lane's texel row (v >> 16) in its low half and column (u >> 16, the high
            // half of u) in its high half, so one multiply-add gives row * stride + column. The
            // lanes stay inside while i < n; past the last they wrap, unread.
            R uu = V::Ramp(u, du), vv = V::Ramp(v, dv);
            const R duN = V::Splat32(static_cast<std::int32_t>(static_cast<std::uint32_t>(kN) *
                                                               static_cast<std::uint32_t>(du)));
            const R dvN = V::Splat32(static_cast<std::int32_t>(static_cast<std::uint32_t>(kN) *
                                                               static_cast<std::uint32_t>(dv)));
            const R weights = V::Splat32(stride_ | (1 << 16));
            const R high = V::Splat32(static_cast<std::int32_t>(0xFFFF0000u));
            for (; i + kN <= n; i += kN) {
                const R index =
                    V::MulAdd16(V::Or(V::ShiftRight32(vv, 16), V::And(uu, high)), weights);
                R texels[kLayers];
                for (std::size_t l = 0; l < kLayers; ++l) {
                    texels[l] = V::Gather(sources_[l], index);
                }
                pixels(d + i, texels);
                uu = V::Add32(uu, duN);
                vv = V::Add32(vv, dvN);
            }
        }
        if (i < n) {
            // The last few, with transparent texels after them (which leave pixels as they
            // are), drawn on a copy of theirs.
            Pixel texel[kLayers][static_cast<std::size_t>(kN)] = {},
                  pixel[static_cast<std::size_t>(kN)] = {};
            R texels[kLayers];
            for (std::size_t l = 0; l < kLayers; ++l) {
                GatherInside(texel[l], n - i, sources_[l], stride_, u + i * du, du, v + i * dv, dv);
                texels[l] = V::Load(texel[l]);
            }
            std::memcpy(pixel, d + i, static_cast<std::size_t>(n - i) * sizeof(Pixel));
            pixels(pixel, texels);
            std::memcpy(d + i, pixel, static_cast<std::size_t>(n - i) * sizeof(Pixel));
        }
    }

  private:
    LaneTint<V> tints_[2];
    const std::uint8_t* sources_[2];
    int stride_;
};
#endif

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
          steps_(draw.Steps()) {
        // How far an estimate of u or v may stray from the exact test's value: thousands of
        // units in the last place of the largest terms the test sums, over det.
        const Canvas::Box& box = draw.box;
        const double px = std::max(std::abs(box.x0 - draw.ox), std::abs(box.x1 - draw.ox)) + 1.0;
        const double py = std::max(std::abs(box.y0 - draw.oy), std::abs(box.y1 - draw.oy)) + 1.0;
        const double det = std::abs(draw.det);
        hairU_ = 1e-12 * ((px * std::abs(draw.vy) + py * std::abs(draw.vx)) / det + 1.0);
        hairV_ = 1e-12 * ((py * std::abs(draw.ux) + px * std::abs(draw.uy)) / det + 1.0);
    }

    std::pair<int, int> Span(int y) const {
        const Canvas::Box& box = d_.box;
        const double py = y + 0.5 - d_.oy;
        const double px0 = box.x0 + 0.5 - d_.ox;
        const double nu = d_.UTimesDet(px0, py), nv = d_.VTimesDet(px0, py);
        // The estimate only has to be close: the ends are settled on the exact test, unless
        // the estimates of u and v at them lie farther than a hair from 0 and 1.
        double lo = box.x0, hi = box.x1;
        const double fu = nu * perDet_, fv = nv * perDet_;
        for (const auto& [n, f0, df, perDf] :
             {std::tuple{nu, fu, d_.duX, perDuX_}, std::tuple{nv, fv, d_.dvX, perDvX_}}) {
            if (df == 0.0) {
                // The same all along the row.
                if (!AtLeastZero(n) || !BelowOne(n)) hi = lo;
                continue;
            }
            const double a0 = box.x0 + (0.0 - f0) * perDf, a1 = box.x0 + (1.0 - f0) * perDf;
            lo = std::max(lo, std::min(a0, a1));
            hi = std::min(hi, std::max(a0, a1));
        }
        // The pixels from lo on, before hi: the last is floor(hi) but where hi is a pixel's own
        // (then the settling below takes one step).
        if (!(hi + 1.0 > lo)) return {box.x0, box.x0};
        int x0 = std::clamp(static_cast<int>(std::ceil(lo)), box.x0, box.x1);
        int x1 = std::clamp(static_cast<int>(std::floor(hi)) + 1, x0, box.x1);
        // Pixel x's estimates, and whether they are surely inside or surely outside.
        auto u = [&](int x) { return fu + (x - box.x0) * d_.duX; };
        auto v = [&](int x) { return fv + (x - box.x0) * d_.dvX; };
        auto surelyIn = [&](int x) {
            const double eu = u(x), ev = v(x);
            return eu >= hairU_ && eu <= 1.0 - hairU_ && ev >= hairV_ && ev <= 1.0 - hairV_;
        };
        auto surelyOut = [&](int x) {
            const double eu = u(x), ev = v(x);
            return eu < -hairU_ || eu > 1.0 + hairU_ || ev < -hairV_ || ev > 1.0 + hairV_;
        };
        // Inside is an interval: its ends inside and the pixels beside them outside settle it.
        if (x0 < x1 && surelyIn(x0) && surelyIn(x1 - 1) && (x0 == box.x0 || surelyOut(x0 - 1)) &&
            (x1 == box.x1 || surelyOut(x1))) {
            return {x0, x1};
        }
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
    double hairU_, hairV_;  // how far an estimate of u or v may lie from the exact test's
    TexelWalk steps_;       // the steps along a row, the same for every row
};

}  // namespace

}  // namespace canvas

namespace {

// A build without lanes: the gathered texels go through the kernels a chunk at a time.
struct NoLanes {};

// Shades the n pixels of a walk, each from every layer in turn: the steps whose texels lie
// inside the texture drawn by `inside` (or, without lanes or for a texture too large for
// them, gathered without a clamp a chunk at a time and shaded as a row of texels read in
// place); those at the ends whose walk strays past an edge (it may, by less than a texel) by
// the kernels' clamped walk.
template <class V, std::size_t kLayers, class In>
FD_INLINE void ShadeTurned(const canvas::Layer* layers, const In* inside, Canvas::Pixel* d, int n,
                           const canvas::TexelWalk& walk, double perDsu, double perDsv) {
    // The kernels' walk over m pixels, each layer in turn.
    auto shade = [&](Canvas::Pixel* out, int m, canvas::TexelWalk part) FD_INLINE_LAMBDA {
        for (std::size_t l = 0; l < kLayers; ++l) {
            part.texels = layers[l].texels;
            layers[l].shade(out, m, part, layers[l].tint);
        }
    };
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
        shade(d, n, walk);
        return;
    }
    if (first > 0) shade(d, first, walk);
    // Inside, both coordinates lie in [0, 2^30): 32 bits hold them.
    auto u = static_cast<std::int32_t>(walk.su + first * walk.dsu);
    auto v = static_cast<std::int32_t>(walk.sv + first * walk.dsv);
    const auto du = static_cast<std::int32_t>(walk.dsu), dv = static_cast<std::int32_t>(walk.dsv);
    if (inside != nullptr) {
        if constexpr (!std::is_same_v<V, NoLanes>)
            inside->Draw(d + first, end - first, u, du, v, dv);
    } else {
        constexpr int kChunk = 64;
        Canvas::Pixel gathered[kChunk];
        for (int i = first; i < end; i += kChunk) {
            const int m = std::min(kChunk, end - i);
            for (std::size_t l = 0; l < kLayers; ++l) {
                canvas::GatherInside(gathered, m, layers[l].texels, walk.tw, u, du, v, dv);
                const canvas::TexelWalk run{
                    reinterpret_cast<const std::uint8_t*>(gathered), m, 1, 0, 65536, 0, 0};
                layers[l].shade(d + i, m, run, layers[l].tint);
            }
            if (i + kChunk < end) {
                u += kChunk * du;
                v += kChunk * dv;
            }
        }
    }
    if (end < n) {
        canvas::TexelWalk part = walk;
        part.su = walk.su + end * walk.dsu;
        part.sv = walk.sv + end * walk.dsv;
        shade(d + end, n - end, part);
    }
}

// One turned draw, and its twin for kLayers 2: the canvas' pixels, the draws and the kernels.
struct TurnedJob {
    Canvas::Pixel* pixels;
    std::size_t stride;  // pixels from one row to the next
    const canvas::TextureDraw& draw;
    const canvas::TextureDraw* twin;
    const canvas::Kernels& kernels;
};

template <class V, std::size_t kLayers>
FD_INLINE void TurnedBody(const TurnedJob& job) {
    const canvas::TextureDraw& draw = job.draw;
    const canvas::TextureDraw* twin = job.twin;
    const canvas::Kernels& kernels = job.kernels;
    const canvas::Layer layers[2] = {
        {draw.texels, draw.kind, draw.tint, kernels.texels[static_cast<int>(draw.kind)]},
        twin != nullptr ? canvas::Layer{twin->texels, twin->kind, twin->tint,
                                        kernels.texels[static_cast<int>(twin->kind)]}
                        : canvas::Layer{}};
    // The lanes' gather holds a texel's row and column in 16 bits each.
    constexpr bool kLanes = !std::is_same_v<V, NoLanes>;
    using In = std::conditional_t<kLanes, canvas::Inside<V, kLayers>, NoLanes>;
    const bool lanes = kLanes && draw.tw < 32768 && draw.th < 32768;
    const In inside = [&]() FD_INLINE_LAMBDA {
        if constexpr (kLanes) {
            return In(layers, draw.tw);
        } else {
            return In{};
        }
    }();
    // The texels either texture shows lie in the box of both's visible texels.
    Texture::Bounds visible = draw.visible;
    if (twin != nullptr) {
        visible = {std::min(visible.x0, twin->visible.x0), std::min(visible.y0, twin->visible.y0),
                   std::max(visible.x1, twin->visible.x1), std::max(visible.y1, twin->visible.y1)};
    }
    const canvas::TurnedRows rows(draw);
    const canvas::TexelWalk first0 = draw.Steps();
    const double perDsu = first0.dsu != 0 ? 1.0 / static_cast<double>(first0.dsu) : 0.0;
    const double perDsv = first0.dsv != 0 ? 1.0 / static_cast<double>(first0.dsv) : 0.0;
    const Canvas::Box& limit = draw.limit;
    // Rows that cross no visible texel are passed over: those whose pixel centres lie above or
    // below the visible box grown by a texel on every side (a walk strays from the texels it
    // is exactly at by at most a quarter of one), with a pixel to spare.
    double top = limit.y1, bottom = limit.y0;
    for (const double tx : {visible.x0 - 1.0, visible.x1 + 1.0}) {
        for (const double ty : {visible.y0 - 1.0, visible.y1 + 1.0}) {
            const double y = draw.oy + tx / draw.tw * draw.uy + ty / draw.th * draw.vy;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Row y's centre is y + 0.5.
    const int firstRow = std::max(
        limit.y0, static_cast<int>(std::clamp(std::floor(top - 1.5), static_cast<double>(limit.y0),
                                              static_cast<double>(limit.y1))));
    const int endRow =
        std::min(limit.y1,
                 static_cast<int>(std::clamp(std::ceil(bottom + 1.5), static_cast<double>(limit.y0),
                                             static_cast<double>(limit.y1))));
    for (int y = firstRow; y < endRow; ++y) {
        const auto [x0, x1] = rows.Span(y);
        // The steps of the span inside the limit, each with the texel it has in the whole span.
        const int from = std::max(x0, limit.x0) - x0, to = std::min(x1, limit.x1) - x0;
        if (from >= to) continue;
        Canvas::Pixel* d =
            job.pixels + static_cast<std::size_t>(y) * job.stride + static_cast<std::size_t>(x0);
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
        ShadeTurned<V, kLayers>(layers, lanes ? &inside : nullptr, d + first, end - first, walk,
                                perDsu, perDsv);
    }
}

// Each build's entry point: everything above built inside it, for its instruction set.
#if defined(FD_TURNED_LANES)
using BaselineLanes = canvas::Sse2;
#else
using BaselineLanes = NoLanes;
#endif
template <std::size_t kLayers>
[[gnu::flatten]] void BaselineTurned(const TurnedJob& job) {
    TurnedBody<BaselineLanes, kLayers>(job);
}
#if defined(FD_TURNED_AVX2)
template <std::size_t kLayers>
[[gnu::target("avx2"), gnu::flatten]] void WideTurned(const TurnedJob& job) {
    TurnedBody<canvas::Avx2, kLayers>(job);
}
#endif

}  // namespace

void Canvas::DrawTurned(const canvas::TextureDraw& draw, const canvas::TextureDraw* twin) const {
    const TurnedJob job{pixels_.data(), Stride(), draw, twin, *kernels_};
#if defined(FD_TURNED_AVX2)
    if (wide()) {
        twin != nullptr ? WideTurned<2>(job) : WideTurned<1>(job);
        return;
    }
#endif
    twin != nullptr ? BaselineTurned<2>(job) : BaselineTurned<1>(job);
}

}  // namespace fd
