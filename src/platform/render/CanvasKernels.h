// The canvas' inner loops, one run of pixels at a time, and the table that picks a build of
// them. Only the canvas' own sources (Canvas*.cpp) use this header.
//
// Every loop is integer arithmetic written once (CanvasKernels.cpp) and compiled twice: for the
// baseline processor and, on x86-64, for one with AVX2, chosen at run time. A third, plain
// build works a pixel at a time with no shortcut. All three compute exactly the same bytes;
// only their speed differs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fd::canvas {

// A pixel as one word: the bytes R, G, B, A in memory order.
using Pixel = std::uint32_t;

// Nearest-neighbour texels along a run of pixels: the texel of pixel i is
// (clamp((su + i * dsu) >> 16, 0, tw - 1), clamp((sv + i * dsv) >> 16, 0, th - 1)).
struct TexelWalk {
    const std::uint8_t* texels;  // straight RGBA, tw * th of them, row by row
    int tw;
    int th;
    std::int64_t su;
    std::int64_t dsu;
    std::int64_t sv;
    std::int64_t dsv;
};

// How a texel is tinted before it is blended.
enum class Tint {
    None,   // white and opaque
    Alpha,  // white: only the texel's alpha scales
    Full,   // every channel scales
};

struct Kernels {
    // Sets n pixels to p.
    void (*fill)(Pixel* d, int n, Pixel p);
    // Blends `src` (its alpha byte 255) with `alpha` (0..255) over n pixels.
    void (*blend)(Pixel* d, int n, Pixel src, int alpha);
    // The same with each pixel's alpha scaled by its coverage byte (text).
    void (*coverage)(Pixel* d, int n, const std::uint8_t* cov, Pixel src, int alpha);
    // Sets n pixels to the opaque texels of one texture row (tw texels) that the walk
    // su, su + dsu, ... (16.16, clamped to the row) reads.
    void (*copy)(Pixel* d, int n, const std::uint8_t* row, std::int64_t su, std::int64_t dsu,
                 int tw);
    // Blends the walked texels over n pixels; `tint` holds the tint's bytes R, G, B, A.
    void (*texels[3])(Pixel* d, int n, const TexelWalk& walk, const int* tint);
};

// The same arithmetic a pixel at a time, with none of the loops' shortcuts: what the others
// are checked against.
const Kernels& PlainKernels();
const Kernels& BaselineKernels();
// The AVX2 build where the processor has it, else null.
const Kernels* WideKernels();

}  // namespace fd::canvas
