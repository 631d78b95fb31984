#include "platform/render/FrameBlend.h"

#include <cmath>
#include <cstring>

namespace fd {

void BlendPicture(std::uint32_t* under, const std::uint32_t* over, std::size_t count, float alpha) {
    if (!(alpha > 0.0f)) return;
    if (alpha >= 1.0f) {
        std::memcpy(under, over, count * sizeof *under);
        return;
    }
    const auto w = static_cast<unsigned>(std::lround(alpha * 256.0f));
    const unsigned v = 256u - w;
    // Byte by byte, which the compiler turns into 16-bit multiplies many bytes wide (the
    // largest sum, 255 * 256 + 128, fits in 16 bits) on every processor.
    auto* d = reinterpret_cast<std::uint8_t*>(under);
    const auto* s = reinterpret_cast<const std::uint8_t*>(over);
    for (std::size_t i = 0; i < count * 4; ++i) {
        d[i] = static_cast<std::uint8_t>((d[i] * v + s[i] * w + 128u) >> 8);
    }
}

}  // namespace fd
