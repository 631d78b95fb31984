#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"

namespace fd {

namespace {
std::uint8_t ToByte(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}
}  // namespace

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color c, std::string name) {
    const int w = std::max(width, 0);
    const int h = std::max(height, 0);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return std::make_shared<Texture>(w, h, std::move(px), std::move(name));
}

}  // namespace fd
