#include "platform/render/FrameBlend.h"

#include <cmath>

namespace fd {

void BlendPicture(std::uint32_t* under, const std::uint32_t* over, std::size_t count, float alpha) {
    if (!(alpha > 0.0f)) return;
    const auto w = alpha >= 1.0f ? 256u : static_cast<std::uint32_t>(std::lround(alpha * 256.0f));
    const std::uint32_t v = 256u - w;
    // Rounds each byte to the nearest; no field can carry into the next (255 * 256 + 128).
    constexpr std::uint32_t kHalf = 0x00800080u;
    // Two bytes at a time in each half of the word: R and B, then G and A.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t d = under[i];
        const std::uint32_t s = over[i];
        const std::uint32_t rb =
            (((d & 0x00ff00ffu) * v + (s & 0x00ff00ffu) * w + kHalf) >> 8) & 0x00ff00ffu;
        const std::uint32_t ga =
            ((((d >> 8) & 0x00ff00ffu) * v + ((s >> 8) & 0x00ff00ffu) * w + kHalf) >> 8) &
            0x00ff00ffu;
        under[i] = rb | (ga << 8);
    }
}

}  // namespace fd
