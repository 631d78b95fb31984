// Lays one picture over another of the same size, at one opacity for every pixel: the
// screen-change cross-fade, one pass over the pixels. Pixels are the bytes R, G, B, A in
// memory order; each byte becomes (under * (256 - w) + over * w + 128) >> 8, w = alpha * 256
// rounded, so alpha 0 leaves `under` exactly and alpha 1 gives `over` exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fd {

// A NaN alpha counts as 0; alpha is clamped to 0..1.
void BlendPicture(std::uint32_t* under, const std::uint32_t* over, std::size_t count, float alpha);

}  // namespace fd
