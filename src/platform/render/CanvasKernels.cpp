#include "platform/render/CanvasKernels.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

// Each loop body is an always-inline template, instantiated once in a plain function and once
// in a function built for AVX2: the compiler vectorises the same arithmetic for each. The
// blending loops work on four pixels at a time as sixteen 16-bit channels (the compiler's
// vector types, so one body serves every instruction set); the plain loops beside them do
// the same arithmetic a pixel at a time and are what the others are checked against.
#define FD_INLINE [[gnu::always_inline]] inline
// The same for a lambda: without optimisation a lambda is a call of its own, built for the
// baseline processor, and a 32-byte vector passed to it from a wider function is read wrong.
#define FD_INLINE_LAMBDA __attribute__((always_inline))

// The 32-byte vectors pass between always-inline functions of this file only: no call with
// them crosses a build boundary, so the warning that their ABI differs between builds is moot.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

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

// Sets n pixels to p with 16-byte stores where the build has them: the last four pixels are
// stored over the ones before them, so no pixel is left for a loop a pixel at a time.
FD_INLINE void FillStores(Pixel* d, int n, Pixel p) {
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(p));
        for (int i = 0; i + 4 < n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), v);
        return;
    }
#elif defined(__wasm_simd128__)
    if (n >= 4) {
        const v128_t v = wasm_i32x4_splat(static_cast<std::int32_t>(p));
        for (int i = 0; i + 4 < n; i += 4) wasm_v128_store(d + i, v);
        wasm_v128_store(d + n - 4, v);
        return;
    }
#endif
    for (int i = 0; i < n; ++i) d[i] = p;
}

FD_INLINE void FillBody(Pixel* d, int n, Pixel p) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Runs of a few rows and more: the string store, as fast here as memset is. Shorter ones
    // but for the shortest: the C library's, which picks the widest stores the processor has
    // (in the baseline build too). Both cost more to start than a few stores.
    if (n >= 2048) {
        auto count = static_cast<std::size_t>(n);
        asm volatile("rep stosl" : "+D"(d), "+c"(count) : "a"(p) : "memory");
        return;
    }
    if (n >= 16) {
        static_assert(sizeof(wchar_t) == sizeof(Pixel));
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(p),
                     static_cast<std::size_t>(n));
        return;
    }
#endif
    FillStores(d, n, p);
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

// ---- The loops a pixel at a time (for what is left over after a few pixels at a time, and
// where there are no lanes to work in).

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

// Sets d[i] to the texel row[clamp((u + i * du) >> 16, 0, tw - 1)] with the bits `set` set,
// for a walk in 32 bits. The pixels before and after the row take its end texels; between,
// no clamp is needed, and that loop is a bare gather: a few texels at a time where the lanes
// of V can pick them (V::Magnify).
template <class V>
FD_INLINE void GatherRow(Pixel* d, int n, const std::uint8_t* row, std::int32_t u, std::int32_t du,
                         int tw, Pixel set) {
    auto texel = [row, set](std::int32_t x) {
        Pixel t;
        std::memcpy(&t, row + static_cast<std::size_t>(x) * 4, 4);
        return t | set;
    };
    const std::int64_t end = std::int64_t{tw} << 16;
    int i = 0;
    std::int64_t inside = 0;  // pixels from i on whose texel needs no clamp
    if (du > 0) {
        for (; i < n && u < 0; ++i, u += du) d[i] = texel(0);
        if (u < end) inside = (end - u + du - 1) / du;
    } else if (du < 0) {
        for (; i < n && u >= end; ++i, u += du) d[i] = texel(tw - 1);
        if (u >= 0) inside = u / -std::int64_t{du} + 1;
    } else {
        const Pixel t = texel(std::clamp(u >> 16, 0, tw - 1));
        for (; i < n; ++i) d[i] = t;
        return;
    }
    const int stop = static_cast<int>(std::min<std::int64_t>(n, i + inside));
    if constexpr (requires { V::kMagnifies; }) {
        if (du > 0 && du <= 65536) i = V::Magnify(d, i, stop, row, u, du, tw, set);
    }
    for (; i < stop; ++i, u += du) d[i] = texel(u >> 16);
    const Pixel last = texel(du > 0 ? tw - 1 : 0);
    for (; i < n; ++i) d[i] = last;
}

// Sets d[i] to row[(su + i * dsu) >> 16], clamped to the row, with the alpha byte set. In 32
// bits where the walk fits (it always does at the sizes a screen uses); texels side by side
// (a texture drawn at its size) and texels twice over (at twice its size) are plain loops the
// compiler vectorises.
template <class V>
FD_INLINE void CopyBody(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                        int tw) {
    const std::int64_t end = su + static_cast<std::int64_t>(n) * dsu;
    constexpr std::int64_t kLow = -(std::int64_t{1} << 30), kHigh = std::int64_t{1} << 30;
    auto texel = [row](std::size_t x) {
        Pixel t;
        std::memcpy(&t, row + x * 4, 4);
        return t | kAlphaByte;
    };
    if (n > 0 && (dsu == 65536 || dsu == 32768) && su >= 0 &&
        (su + (n - 1) * dsu) >> 16 < std::int64_t{tw}) {
        auto x = static_cast<std::size_t>(su >> 16);
        if (dsu == 65536) {
            for (int i = 0; i < n; ++i) d[i] = texel(x + static_cast<std::size_t>(i));
            return;
        }
        int i = 0;
        if ((su >> 15) & 1) d[i++] = texel(x++);  // the first texel's second half
        for (; i + 2 <= n; i += 2, ++x) {
            const Pixel t = texel(x);
            d[i] = t;
            d[i + 1] = t;
        }
        if (i < n) d[i] = texel(x);
        return;
    }
    if (su > kLow && su < kHigh && end > kLow && end < kHigh) {
        GatherRow<V>(d, n, row, static_cast<std::int32_t>(su), static_cast<std::int32_t>(dsu), tw,
                     kAlphaByte);
        return;
    }
    for (int i = 0; i < n; ++i, su += dsu) {
        d[i] = texel(static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw - 1)));
    }
}

// Blends texels (straight RGBA, tinted by `tint` unless kTint is None) over n pixels, a pixel
// at a time.
template <Tint kTint>
FD_INLINE void OverTexels(Pixel* d, int n, const std::uint8_t* texels, const int* tint) {
    for (int j = 0; j < n; ++j) {
        const std::uint8_t* t = texels + static_cast<std::size_t>(j) * 4;
        if constexpr (kTint == Tint::None) {
            Pixel texel;
            std::memcpy(&texel, t, 4);
            d[j] = Over(d[j], texel | kAlphaByte, t[3]);
        } else {
            d[j] = Over(
                d[j],
                Pack(Div255(t[0] * tint[0]), Div255(t[1] * tint[1]), Div255(t[2] * tint[2]), 255),
                Div255(t[3] * tint[3]));
        }
    }
}

// ---- A few pixels at a time: the pixels' channels as 16-bit lanes, R G B A R G B A ...
// `V` gives the operations on one register of lanes: Sse2 or Simd128 (a browser's 128-bit
// vectors; 4 pixels a step, in two registers) or Avx2 (8). The same arithmetic as Mix and
// Over, exact for the same reason.

// GCC builds the lanes' templates for each entry point's instruction set as it flattens them;
// clang wants every function that passes AVX registers built for AVX, so it gets the loops a
// pixel at a time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FD_LANES 1
#define FD_AVX2_LANES 1

struct Sse2 {
    using R = __m128i;
    static constexpr int kPixels = 4;
    static R Load(const void* p) { return _mm_loadu_si128(static_cast<const R*>(p)); }
    static void Store(void* p, R v) { _mm_storeu_si128(static_cast<R*>(p), v); }
    static R Lo(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static R Hi(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static R Pack(R lo, R hi) { return _mm_packus_epi16(lo, hi); }
    static R Add(R a, R b) { return _mm_add_epi16(a, b); }
    static R Sub(R a, R b) { return _mm_sub_epi16(a, b); }
    static R Mul(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R Or(R a, R b) { return _mm_or_si128(a, b); }
    // (t * 257) >> 16: the rounded division by 255 of t - 128.
    static R Round255(R t) { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }
    static R Splat(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static R EachPixel(int c0, int c1, int c2, int c3) {
        return _mm_setr_epi16(static_cast<short>(c0), static_cast<short>(c1),
                              static_cast<short>(c2), static_cast<short>(c3),
                              static_cast<short>(c0), static_cast<short>(c1),
                              static_cast<short>(c2), static_cast<short>(c3));
    }
    static R AlphaOfEach(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    // kPixels coverage bytes, each four times over (laid out as the pixels' bytes are).
    static R Spread(const std::uint8_t* c) {
        int four;
        std::memcpy(&four, c, 4);
        const R b = _mm_cvtsi32_si128(four);
        const R twice = _mm_unpacklo_epi8(b, b);
        return _mm_unpacklo_epi16(twice, twice);
    }
    // Whether the alpha byte of every pixel is 0.
    static bool Transparent(R v) {
        const R alpha = _mm_and_si128(v, _mm_set1_epi32(static_cast<int>(kAlphaByte)));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
    }
    // Whether the alpha byte of every pixel is 255.
    static bool Opaque(R v) {
        const R mask = _mm_set1_epi32(static_cast<int>(kAlphaByte));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, mask), mask)) == 0xFFFF;
    }
    // The kPixels coverage bytes as one word: 0 where none is covered, all ones where all are.
    using Word = std::uint32_t;
    static Word Cover(const std::uint8_t* c) {
        Word w;
        std::memcpy(&w, c, sizeof w);
        return w;
    }
    static R SplatPixel(Pixel p) { return _mm_set1_epi32(static_cast<int>(p)); }
};

#define FD_AVX2 [[gnu::target("avx2")]]
struct Avx2 {
    using R = __m256i;
    static constexpr int kPixels = 8;
    FD_AVX2 static R Load(const void* p) { return _mm256_loadu_si256(static_cast<const R*>(p)); }
    FD_AVX2 static void Store(void* p, R v) { _mm256_storeu_si256(static_cast<R*>(p), v); }
    FD_AVX2 static R Lo(R v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    FD_AVX2 static R Hi(R v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    FD_AVX2 static R Pack(R lo, R hi) { return _mm256_packus_epi16(lo, hi); }
    FD_AVX2 static R Add(R a, R b) { return _mm256_add_epi16(a, b); }
    FD_AVX2 static R Sub(R a, R b) { return _mm256_sub_epi16(a, b); }
    FD_AVX2 static R Mul(R a, R b) { return _mm256_mullo_epi16(a, b); }
    FD_AVX2 static R Or(R a, R b) { return _mm256_or_si256(a, b); }
    FD_AVX2 static R Round255(R t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }
    FD_AVX2 static R Splat(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    FD_AVX2 static R EachPixel(int c0, int c1, int c2, int c3) {
        const auto a = static_cast<short>(c0), b = static_cast<short>(c1);
        const auto c = static_cast<short>(c2), e = static_cast<short>(c3);
        return _mm256_setr_epi16(a, b, c, e, a, b, c, e, a, b, c, e, a, b, c, e);
    }
    FD_AVX2 static R AlphaOfEach(R v) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
    }
    FD_AVX2 static R Spread(const std::uint8_t* c) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
        const __m128i twice = _mm_unpacklo_epi8(b, b);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi16(twice, twice)),
                                       _mm_unpackhi_epi16(twice, twice), 1);
    }
    FD_AVX2 static bool Transparent(R v) {
        return _mm256_testz_si256(v, _mm256_set1_epi32(static_cast<int>(kAlphaByte))) != 0;
    }
    FD_AVX2 static bool Opaque(R v) {
        return _mm256_testc_si256(v, _mm256_set1_epi32(static_cast<int>(kAlphaByte))) != 0;
    }
    using Word = std::uint64_t;
    FD_AVX2 static Word Cover(const std::uint8_t* c) {
        Word w;
        std::memcpy(&w, c, sizeof w);
        return w;
    }
    FD_AVX2 static R SplatPixel(Pixel p) { return _mm256_set1_epi32(static_cast<int>(p)); }
    // Runs too short for these lanes are worked in the baseline's.
    using Narrow = Sse2;
    // Sets d[i] = row[(u + (i - from) * du) >> 16] | set for i in [from, stop), eight at a time
    // while the eight texels from the first one's lie in the row, and returns where it
    // stopped (u stepped to it). For 0 < du <= 65536: eight pixels read eight texels or fewer,
    // side by side, so they are picked from one load. Every texel read lies in the row.
    static constexpr bool kMagnifies = true;
    FD_AVX2 static int Magnify(Pixel* d, int from, int stop, const std::uint8_t* row,
                               std::int32_t& u, std::int32_t du, int tw, Pixel set) {
        const R steps =
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(du));
        const R bits = _mm256_set1_epi32(static_cast<int>(set));
        int i = from;
        for (; i + 8 <= stop; i += 8, u += 8 * du) {
            const std::int32_t x0 = u >> 16;
            if (x0 + 8 > tw) break;
            const R at = _mm256_sub_epi32(
                _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(u), steps), 16),
                _mm256_set1_epi32(x0));
            const R texels = Load(row + static_cast<std::size_t>(x0) * 4);
            Store(d + i, _mm256_or_si256(_mm256_permutevar8x32_epi32(texels, at), bits));
        }
        return i;
    }
};
using BaselineLanes = Sse2;

#elif defined(__wasm_simd128__)
#define FD_LANES 1

struct Simd128 {
    using R = v128_t;
    static constexpr int kPixels = 4;
    static R Load(const void* p) { return wasm_v128_load(p); }
    static void Store(void* p, R v) { wasm_v128_store(p, v); }
    static R Lo(R v) { return wasm_u16x8_extend_low_u8x16(v); }
    static R Hi(R v) { return wasm_u16x8_extend_high_u8x16(v); }
    static R Pack(R lo, R hi) { return wasm_u8x16_narrow_i16x8(lo, hi); }
    static R Add(R a, R b) { return wasm_i16x8_add(a, b); }
    static R Sub(R a, R b) { return wasm_i16x8_sub(a, b); }
    static R Mul(R a, R b) { return wasm_i16x8_mul(a, b); }
    static R Or(R a, R b) { return wasm_v128_or(a, b); }
    // (t + (t >> 8)) >> 8, which equals (t * 257) >> 16 (there is no high multiply here); every
    // t the loops make is at most 255 * 255 + 128, so the sum stays in 16 bits.
    static R Round255(R t) { return wasm_u16x8_shr(wasm_i16x8_add(t, wasm_u16x8_shr(t, 8)), 8); }
    static R Splat(int v) { return wasm_i16x8_splat(static_cast<std::int16_t>(v)); }
    static R EachPixel(int c0, int c1, int c2, int c3) {
        const auto a = static_cast<std::int16_t>(c0), b = static_cast<std::int16_t>(c1);
        const auto c = static_cast<std::int16_t>(c2), e = static_cast<std::int16_t>(c3);
        return wasm_i16x8_make(a, b, c, e, a, b, c, e);
    }
    static R AlphaOfEach(R v) { return wasm_i16x8_shuffle(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }
    static R Spread(const std::uint8_t* c) {
        const R b = wasm_v128_load32_zero(c);
        return wasm_i8x16_shuffle(b, b, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    }
    static bool Transparent(R v) {
        return !wasm_v128_any_true(
            wasm_v128_and(v, wasm_i32x4_splat(static_cast<std::int32_t>(kAlphaByte))));
    }
    static bool Opaque(R v) {
        const R mask = wasm_i32x4_splat(static_cast<std::int32_t>(kAlphaByte));
        return wasm_i32x4_all_true(wasm_i32x4_eq(wasm_v128_and(v, mask), mask));
    }
    using Word = std::uint32_t;
    static Word Cover(const std::uint8_t* c) {
        Word w;
        std::memcpy(&w, c, sizeof w);
        return w;
    }
    static R SplatPixel(Pixel p) { return wasm_i32x4_splat(static_cast<std::int32_t>(p)); }
    // As Avx2::Magnify, four at a time: each pixel's texel picked byte by byte.
    static constexpr bool kMagnifies = true;
    static int Magnify(Pixel* d, int from, int stop, const std::uint8_t* row, std::int32_t& u,
                       std::int32_t du, int tw, Pixel set) {
        const R steps = wasm_i32x4_make(0, du, 2 * du, 3 * du);
        const R bits = wasm_i32x4_splat(static_cast<std::int32_t>(set));
        const R spread = wasm_i32x4_splat(0x04040404);
        const R bytes = wasm_i32x4_splat(0x03020100);
        int i = from;
        for (; i + 4 <= stop; i += 4, u += 4 * du) {
            const std::int32_t x0 = u >> 16;
            if (x0 + 4 > tw) break;
            const R at =
                wasm_i32x4_sub(wasm_i32x4_shr(wasm_i32x4_add(wasm_i32x4_splat(u), steps), 16),
                               wasm_i32x4_splat(x0));
            const R pick = wasm_i32x4_add(wasm_i32x4_mul(at, spread), bytes);
            const R texels = Load(row + static_cast<std::size_t>(x0) * 4);
            Store(d + i, wasm_v128_or(wasm_i8x16_swizzle(texels, pick), bits));
        }
        return i;
    }
};
using BaselineLanes = Simd128;
#endif

#ifdef FD_LANES
// "over" of source lanes s (alpha lanes 255) with alpha lanes a onto d.
template <class V>
FD_INLINE typename V::R OverLanes(typename V::R d, typename V::R s, typename V::R a) {
    return V::Round255(
        V::Add(V::Add(V::Mul(s, a), V::Mul(d, V::Sub(V::Splat(255), a))), V::Splat(128)));
}

// The blends below end on the run's last kPixels pixels, worked out before the others from the
// pixels as they are and stored after them: where they overlap the group before, they write
// its pixels again with the same bytes, so no pixel is left for a loop a pixel at a time.

template <class V>
FD_INLINE void LanesBlend(Pixel* d, int n, Pixel src, int alpha) {
    if constexpr (requires { typename V::Narrow; }) {
        if (n < V::kPixels && n >= V::Narrow::kPixels) {
            LanesBlend<typename V::Narrow>(d, n, src, alpha);
            return;
        }
    }
    if (n < V::kPixels) {
        BlendBody(d, n, src, alpha);
        return;
    }
    std::uint8_t s[4];
    std::memcpy(s, &src, 4);
    int k[4];
    for (int c = 0; c < 4; ++c) k[c] = s[c] * alpha + 128;
    const typename V::R kk = V::EachPixel(k[0], k[1], k[2], k[3]);
    const typename V::R ia = V::Splat(255 - alpha);
    auto blend = [&](typename V::R v) FD_INLINE_LAMBDA {
        return V::Pack(V::Round255(V::Add(V::Mul(V::Lo(v), ia), kk)),
                       V::Round255(V::Add(V::Mul(V::Hi(v), ia), kk)));
    };
    const int last = n - V::kPixels;
    const typename V::R tail = blend(V::Load(d + last));
    int i = 0;
    // Two groups a step: the second's load goes ahead of the first's arithmetic (a dim over
    // the whole canvas is mostly long runs).
    for (; i + 2 * V::kPixels <= last; i += 2 * V::kPixels) {
        const typename V::R a = V::Load(d + i), b = V::Load(d + i + V::kPixels);
        V::Store(d + i, blend(a));
        V::Store(d + i + V::kPixels, blend(b));
    }
    for (; i < last; i += V::kPixels) V::Store(d + i, blend(V::Load(d + i)));
    V::Store(d + last, tail);
}

template <class V>
FD_INLINE void LanesCoverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    if constexpr (requires { typename V::Narrow; }) {
        if (n < V::kPixels && n >= V::Narrow::kPixels) {
            LanesCoverage<typename V::Narrow>(d, n, cov, src, alpha);
            return;
        }
    }
    if (n < V::kPixels) {
        CoverageBody(d, n, cov, src, alpha);
        return;
    }
    using R = typename V::R;
    using Word = typename V::Word;
    constexpr Word kFull = ~Word{0};
    constexpr int kStep = V::kPixels;
    std::uint8_t s[4];
    std::memcpy(s, &src, 4);
    const R colour = V::EachPixel(s[0], s[1], s[2], 255);
    const R scale = V::Splat(alpha);
    // Where every pixel of a group is covered and the colour is opaque, the group is the colour.
    const R solid = V::SplatPixel(src | kAlphaByte);
    const bool opaque = alpha == 255;
    auto scaled = [&](R a) FD_INLINE_LAMBDA {
        return opaque ? a : V::Round255(V::Add(V::Mul(a, scale), V::Splat(128)));
    };
    auto over = [&](R v, const std::uint8_t* c) FD_INLINE_LAMBDA {
        const R a = V::Spread(c);
        return V::Pack(OverLanes<V>(V::Lo(v), colour, scaled(V::Lo(a))),
                       OverLanes<V>(V::Hi(v), colour, scaled(V::Hi(a))));
    };
    auto group = [&](int at) FD_INLINE_LAMBDA {
        const Word w = V::Cover(cov + at);
        if (w == 0) return;  // nothing covered: the pixels stay
        V::Store(d + at, w == kFull && opaque ? solid : over(V::Load(d + at), cov + at));
    };
    const int last = n - kStep;
    const Word lastWord = V::Cover(cov + last);
    R tail = solid;
    if (lastWord != 0 && !(lastWord == kFull && opaque)) tail = over(V::Load(d + last), cov + last);
    // Glyph masks are mostly empty: four groups' coverage is looked at together first.
    int i = 0;
    for (; i + 4 * kStep <= last; i += 4 * kStep) {
        std::uint64_t any = 0;
        for (int j = 0; j < 4 * kStep; j += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, cov + i + j, 8);
            any |= eight;
        }
        if (any == 0) continue;
        group(i);
        group(i + kStep);
        group(i + 2 * kStep);
        group(i + 3 * kStep);
    }
    for (; i < last; i += kStep) group(i);
    if (lastWord != 0) V::Store(d + last, tail);
}

template <class V, Tint kTint>
FD_INLINE void LanesOverTexels(Pixel* d, int n, const std::uint8_t* texels, const int* tint) {
    if constexpr (requires { typename V::Narrow; }) {
        if (n < V::kPixels && n >= V::Narrow::kPixels) {
            LanesOverTexels<typename V::Narrow, kTint>(d, n, texels, tint);
            return;
        }
    }
    if (n < V::kPixels) {
        OverTexels<kTint>(d, n, texels, tint);
        return;
    }
    using R = typename V::R;
    const R tints = V::EachPixel(tint[0], tint[1], tint[2], tint[3]);
    const R opaque = V::EachPixel(0, 0, 0, 255);
    auto over = [&](R dest, R t) FD_INLINE_LAMBDA {
        if constexpr (kTint != Tint::None) {
            t = V::Round255(V::Add(V::Mul(t, tints), V::Splat(128)));
        }
        return OverLanes<V>(dest, V::Or(t, opaque), V::AlphaOfEach(t));
    };
    // Transparent texels leave their pixels as they are; untinted opaque ones are the pixels.
    auto group = [&](R t, Pixel* at) FD_INLINE_LAMBDA {
        if (kTint == Tint::None && V::Opaque(t)) return t;
        const R v = V::Load(at);
        return V::Pack(over(V::Lo(v), V::Lo(t)), over(V::Hi(v), V::Hi(t)));
    };
    const int last = n - V::kPixels;
    const R lastTexels = V::Load(texels + static_cast<std::size_t>(last) * 4);
    const bool lastSeen = !V::Transparent(lastTexels);
    const R tail = lastSeen ? group(lastTexels, d + last) : lastTexels;
    for (int i = 0; i < last; i += V::kPixels) {
        const R t = V::Load(texels + static_cast<std::size_t>(i) * 4);
        if (V::Transparent(t)) continue;
        V::Store(d + i, group(t, d + i));
    }
    if (lastSeen) V::Store(d + last, tail);
}
#endif

// The walked texels are gathered a few at a time (read where they are when they lie side by
// side), then tinted and blended.
struct Portable {};  // no lanes: a pixel at a time

template <Tint kTint, class V>
FD_INLINE void TexelBody(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    constexpr int kChunk = 64;
    const auto stride = static_cast<std::size_t>(w.tw);
    const std::int64_t tw1 = w.tw - 1, th1 = w.th - 1;
    std::int64_t su = w.su, sv = w.sv;
    const std::int64_t dsu = w.dsu, dsv = w.dsv;
    Pixel gathered[kChunk];
    // In 32 bits where the whole walk fits, as it does at the sizes a screen uses.
    constexpr std::int64_t kLow = -(std::int64_t{1} << 30), kHigh = std::int64_t{1} << 30;
    const std::int64_t suEnd = su + n * dsu, svEnd = sv + n * dsv;
    const bool narrow = su > kLow && su < kHigh && sv > kLow && sv < kHigh && suEnd > kLow &&
                        suEnd < kHigh && svEnd > kLow && svEnd < kHigh;
    for (int i = 0; i < n; i += kChunk) {
        const int m = std::min(kChunk, n - i);
        const auto* texels = reinterpret_cast<const std::uint8_t*>(gathered);
        if (dsv == 0 && dsu == 65536 && su >= 0 && (su >> 16) + m - 1 <= tw1) {
            const auto y = static_cast<std::size_t>(std::clamp<std::int64_t>(sv >> 16, 0, th1));
            texels = w.texels + (y * stride + static_cast<std::size_t>(su >> 16)) * 4;
            su += m * dsu;
        } else if (narrow && dsv == 0) {
            const auto y = static_cast<std::size_t>(std::clamp<std::int64_t>(sv >> 16, 0, th1));
            GatherRow<V>(gathered, m, w.texels + y * stride * 4, static_cast<std::int32_t>(su),
                         static_cast<std::int32_t>(dsu), w.tw, 0);
            su += m * dsu;
        } else if (narrow) {
            auto u = static_cast<std::int32_t>(su), v = static_cast<std::int32_t>(sv);
            const auto du = static_cast<std::int32_t>(dsu), dv = static_cast<std::int32_t>(dsv);
            const auto lastX = static_cast<std::int32_t>(tw1),
                       lastY = static_cast<std::int32_t>(th1);
            for (int j = 0; j < m; ++j, u += du, v += dv) {
                const auto x = static_cast<std::size_t>(std::clamp(u >> 16, 0, lastX));
                const auto y = static_cast<std::size_t>(std::clamp(v >> 16, 0, lastY));
                std::memcpy(&gathered[j], w.texels + (y * stride + x) * 4, 4);
            }
            su += m * dsu;
            sv += m * dsv;
        } else {
            for (int j = 0; j < m; ++j, su += dsu, sv += dsv) {
                const auto x = static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw1));
                const auto y = static_cast<std::size_t>(std::clamp<std::int64_t>(sv >> 16, 0, th1));
                std::memcpy(&gathered[j], w.texels + (y * stride + x) * 4, 4);
            }
        }
        if constexpr (std::is_same_v<V, Portable>) {
            OverTexels<kTint>(d + i, m, texels, tint);
        } else {
#ifdef FD_LANES
            LanesOverTexels<V, kTint>(d + i, m, texels, tint);
#endif
        }
    }
}

// ---- The plain loops: a pixel at a time, no shortcut.

FD_INLINE void PlainFill(Pixel* d, int n, Pixel p) {
    for (int i = 0; i < n; ++i) d[i] = p;
}

FD_INLINE void PlainBlend(Pixel* d, int n, Pixel src, int alpha) {
    for (int i = 0; i < n; ++i) d[i] = Over(d[i], src, alpha);
}

FD_INLINE void PlainCoverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    for (int i = 0; i < n; ++i)
        d[i] = Over(d[i], src, alpha == 255 ? cov[i] : Div255(cov[i] * alpha));
}

FD_INLINE void PlainCopy(Pixel* d, int n, const std::uint8_t* row, std::int64_t su,
                         std::int64_t dsu, int tw) {
    for (int i = 0; i < n; ++i, su += dsu) {
        const auto sx = static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw - 1));
        Pixel t;
        std::memcpy(&t, row + sx * 4, 4);
        d[i] = t | kAlphaByte;
    }
}

template <Tint kTint>
FD_INLINE void PlainTexels(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    const auto stride = static_cast<std::size_t>(w.tw);
    const std::int64_t tw1 = w.tw - 1, th1 = w.th - 1;
    std::int64_t su = w.su, sv = w.sv;
    for (int i = 0; i < n; ++i, su += w.dsu, sv += w.dsv) {
        const auto sx = static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw1));
        const auto sy = static_cast<std::size_t>(std::clamp<std::int64_t>(sv >> 16, 0, th1));
        const std::uint8_t* t = w.texels + (sy * stride + sx) * 4;
        const int a = kTint == Tint::None ? t[3] : Div255(t[3] * tint[3]);
        const int r = kTint == Tint::Full ? Div255(t[0] * tint[0]) : t[0];
        const int g = kTint == Tint::Full ? Div255(t[1] * tint[1]) : t[1];
        const int b = kTint == Tint::Full ? Div255(t[2] * tint[2]) : t[2];
        d[i] = Over(d[i], Pack(r, g, b, 255), a);
    }
}

// ---- The builds. Each entry point is flattened: everything it calls is built inside it, for
// its instruction set.

#define FD_ENTRY [[gnu::flatten]]
#ifdef FD_LANES
FD_ENTRY void Blend(Pixel* d, int n, Pixel src, int alpha) {
    LanesBlend<BaselineLanes>(d, n, src, alpha);
}
FD_ENTRY void Coverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    LanesCoverage<BaselineLanes>(d, n, cov, src, alpha);
}
template <Tint kTint>
FD_ENTRY void Texels(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    TexelBody<kTint, BaselineLanes>(d, n, w, tint);
}
#else
FD_ENTRY void Blend(Pixel* d, int n, Pixel src, int alpha) {
    BlendBody(d, n, src, alpha);
}
FD_ENTRY void Coverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    CoverageBody(d, n, cov, src, alpha);
}
template <Tint kTint>
FD_ENTRY void Texels(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    TexelBody<kTint, Portable>(d, n, w, tint);
}
#endif
FD_ENTRY void Fill(Pixel* d, int n, Pixel p) {
    FillBody(d, n, p);
}
FD_ENTRY void Copy(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                   int tw) {
#ifdef FD_LANES
    CopyBody<BaselineLanes>(d, n, row, su, dsu, tw);
#else
    CopyBody<Portable>(d, n, row, su, dsu, tw);
#endif
}

void PlainFillRun(Pixel* d, int n, Pixel p) {
    PlainFill(d, n, p);
}
void PlainBlendRun(Pixel* d, int n, Pixel src, int alpha) {
    PlainBlend(d, n, src, alpha);
}
void PlainCoverageRun(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    PlainCoverage(d, n, cov, src, alpha);
}
void PlainCopyRun(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                  int tw) {
    PlainCopy(d, n, row, su, dsu, tw);
}
template <Tint kTint>
void PlainTexelsRun(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    PlainTexels<kTint>(d, n, w, tint);
}

#ifdef FD_AVX2_LANES
#define FD_WIDE [[gnu::target("avx2"), gnu::flatten]]
FD_WIDE void WideFill(Pixel* d, int n, Pixel p) {
    FillBody(d, n, p);
}
FD_WIDE void WideBlend(Pixel* d, int n, Pixel src, int alpha) {
    LanesBlend<Avx2>(d, n, src, alpha);
}
FD_WIDE void WideCoverage(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha) {
    LanesCoverage<Avx2>(d, n, cov, src, alpha);
}
FD_WIDE void WideCopy(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                      int tw) {
    CopyBody<Avx2>(d, n, row, su, dsu, tw);
}
template <Tint kTint>
FD_WIDE void WideTexels(Pixel* d, int n, const TexelWalk& w, const int* tint) {
    TexelBody<kTint, Avx2>(d, n, w, tint);
}
#define FD_HAVE_WIDE 1
#endif

}  // namespace

const Kernels& PlainKernels() {
    static const Kernels kernels{
        PlainFillRun,
        PlainBlendRun,
        PlainCoverageRun,
        PlainCopyRun,
        {PlainTexelsRun<Tint::None>, PlainTexelsRun<Tint::Alpha>, PlainTexelsRun<Tint::Full>}};
    return kernels;
}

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
