#include "platform/render/CanvasKernels.h"

#include <algorithm>
#include <cstring>

// Each loop body is an always-inline template, instantiated once in a plain function and once
// in a function built for AVX2: the compiler vectorises the same arithmetic for each.
#define FD_INLINE [[gnu::always_inline]] inline

namespace fd::canvas {

namespace {

// One channel of straight-alpha "over": (s * a + d * (255 - a)) / 255, rounded, for
// k = s * a + 128 and ia = 255 - a. Exact at a = 0 (d) and a = 255 (s), so no branch is
// needed for either; the sum stays below 65536, so 16 bits hold it.
FD_INLINE std::uint8_t Mix(std::uint16_t k, std::uint8_t d, std::uint16_t ia) {
    const auto t = static_cast<std::uint16_t>(k + d * ia);
    // (t + (t >> 8)) >> 8, the rounded division, as the high half of t * 257.
    return static_cast<std::uint8_t>((std::uint32_t{t} * 257u) >> 16);
}

// x / 255, rounded, for x in 0 .. 255 * 255.
FD_INLINE int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

FD_INLINE void FillBody(Pixel* d, int n, Pixel p) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Long runs: the string store, as fast here as memset is.
    if (n >= 256) {
        auto count = static_cast<std::size_t>(n);
        asm volatile("rep stosl" : "+D"(d), "+c"(count) : "a"(p) : "memory");
        return;
    }
#endif
    std::fill(d, d + n, p);
}

FD_INLINE void BlendBody(Pixel* d, int n, Pixel src, int alpha) {
    std::uint8_t s[4];
    std::memcpy(s, &src, 4);
    const auto ia = static_cast<std::uint16_t>(255 - alpha);
    std::uint16_t k[4];
    for (int c = 0; c < 4; ++c) k[c] = static_cast<std::uint16_t>(s[c] * alpha + 128);
    auto* b = reinterpret_cast<std::uint8_t*>(d);
    for (int i = 0; i < n * 4; i += 4) {
        b[i] = Mix(k[0], b[i], ia);
        b[i + 1] = Mix(k[1], b[i + 1], ia);
        b[i + 2] = Mix(k[2], b[i + 2], ia);
        b[i + 3] = Mix(k[3], b[i + 3], ia);
    }
}

// One pixel of "over" in one word, two channels at a time: source s (its alpha byte 255) with
// alpha a onto d, each channel (s * a + d * (255 - a)) / 255 rounded, as Mix does. Texels and
// glyph edges change alpha from pixel to pixel, and most of theirs are 0 or 255: those two
// take the short way.
FD_INLINE Pixel Over(Pixel d, Pixel s, int a) {
    if (a <= 0) return d;
    if (a >= 255) return s;
    const auto ua = static_cast<std::uint32_t>(a);
    const std::uint32_t ia = 255u - ua;
    std::uint32_t lo = (s & 0x00FF00FFu) * ua + (d & 0x00FF00FFu) * ia + 0x00800080u;
    std::uint32_t hi = ((s >> 8) & 0x00FF00FFu) * ua + ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return lo | hi;
}

FD_INLINE Pixel Pack(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    Pixel p;
    std::memcpy(&p, bytes, 4);
    return p;
}

constexpr Pixel kAlphaByte = 0xFF000000u;  // byte 3 of a little-endian word
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are R, G, B, A in memory");

// Glyph masks are mostly empty: eight coverage bytes are looked at together, and eight
// zeros are passed over at once.
FD_INLINE void CoverageBody(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, cov + i, 8);
        if (eight == 0) continue;
        for (int j = i; j < i + 8; ++j) {
            d[j] = Over(d[j], src, alpha == 255 ? cov[j] : Div255(cov[j] * alpha));
        }
    }
    for (; i < n; ++i) d[i] = Over(d[i], src, alpha == 255 ? cov[i] : Div255(cov[i] * alpha));
}

// Opaque texels need no blending: a gather. In 32 bits where the walk fits (it always does at
// the sizes a screen uses), which the compiler vectorises.
FD_INLINE void CopyBody(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                        int tw) {
    const std::int64_t end = su + static_cast<std::int64_t>(n) * dsu;
    constexpr std::int64_t kLow = -(std::int64_t{1} << 30), kHigh = std::int64_t{1} << 30;
    if (su > kLow && su < kHigh && end > kLow && end < kHigh) {
        auto u = static_cast<std::int32_t>(su);
        const auto du = static_cast<std::int32_t>(dsu);
        const std::int32_t last = tw - 1;
        for (int i = 0; i < n; ++i, u += du) {
            const auto sx = static_cast<std::size_t>(std::clamp(u >> 16, 0, last));
            Pixel t;
            std::memcpy(&t, row + sx * 4, 4);
            d[i] = t | kAlphaByte;
        }
        return;
    }
    for (int i = 0; i < n; ++i, su += dsu) {
        const auto sx = static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw - 1));
        Pixel t;
        std::memcpy(&t, row + sx * 4, 4);
        d[i] = t | kAlphaByte;
    }
}

template <Tint kTint>
FD_INLINE void TexelBody(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    const auto stride = static_cast<std::size_t>(w.tw);
    const std::uint8_t* texels = w.texels;
    const std::int64_t tw1 = w.tw - 1, th1 = w.th - 1;
    const int tr = tint[0], tg = tint[1], tb = tint[2], ta = tint[3];
    std::int64_t su = w.su, sv = w.sv;
    const std::int64_t dsu = w.dsu, dsv = w.dsv;
    for (int i = 0; i < n; ++i, su += dsu, sv += dsv) {
        const auto sx = static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw1));
        const auto sy = static_cast<std::size_t>(std::clamp<std::int64_t>(sv >> 16, 0, th1));
        const std::uint8_t* t = texels + (sy * stride + sx) * 4;
        if constexpr (kTint == Tint::None) {
            Pixel texel;
            std::memcpy(&texel, t, 4);
            d[i] = Over(d[i], texel | kAlphaByte, t[3]);
        } else if constexpr (kTint == Tint::Alpha) {
            Pixel texel;
            std::memcpy(&texel, t, 4);
            d[i] = Over(d[i], texel | kAlphaByte, Div255(t[3] * ta));
        } else {
            d[i] = Over(d[i], Pack(Div255(t[0] * tr), Div255(t[1] * tg), Div255(t[2] * tb), 255),
                        Div255(t[3] * ta));
        }
    }
}

void Fill(Pixel* d, int n, Pixel p) {
    FillBody(d, n, p);
}
void Blend(Pixel* d, int n, Pixel src, int alpha) {
    BlendBody(d, n, src, alpha);
}
void Coverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    CoverageBody(d, n, cov, src, alpha);
}
void Copy(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu, int tw) {
    CopyBody(d, n, row, su, dsu, tw);
}
template <Tint kTint>
void Texels(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    TexelBody<kTint>(d, n, w, tint);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FD_WIDE [[gnu::target("avx2")]]
FD_WIDE void WideFill(Pixel* d, int n, Pixel p) {
    FillBody(d, n, p);
}
FD_WIDE void WideBlend(Pixel* d, int n, Pixel src, int alpha) {
    BlendBody(d, n, src, alpha);
}
FD_WIDE void WideCoverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    CoverageBody(d, n, cov, src, alpha);
}
FD_WIDE void WideCopy(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                      int tw) {
    CopyBody(d, n, row, su, dsu, tw);
}
template <Tint kTint>
FD_WIDE void WideTexels(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    TexelBody<kTint>(d, n, w, tint);
}
#define FD_HAVE_WIDE 1
#endif

}  // namespace

const Kernels& BaselineKernels() {
    static const Kernels kernels{
        Fill, Blend, Coverage, Copy, {Texels<Tint::None>, Texels<Tint::Alpha>, Texels<Tint::Full>}};
    return kernels;
}

const Kernels* WideKernels() {
#ifdef FD_HAVE_WIDE
    static const Kernels kernels{
        WideFill,
        WideBlend,
        WideCoverage,
        WideCopy,
        {WideTexels<Tint::None>, WideTexels<Tint::Alpha>, WideTexels<Tint::Full>}};
    static const bool available = __builtin_cpu_supports("avx2");
    return available ? &kernels : nullptr;
#else
    return nullptr;
#endif
}

}  // namespace fd::canvas
