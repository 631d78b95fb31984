// Helpers for the front-end tests: SDL on its dummy drivers, pixel reads.
#pragma once

#include <SDL.h>
#include <stdlib.h>

#include <array>
#include <cstdint>

#include "AssetLocator.h"
#include "frontend/SdlWindow.h"
#include "frontend/SoftwareRenderer.h"

namespace fd::test {

// SDL needs no display or sound card under these drivers.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A renderer's and a window's options with the game's fonts (everything else the defaults).
inline SoftwareRenderer::Options RendererOptions() {
    SoftwareRenderer::Options o;
    o.assets = Assets().root() / "assets";
    return o;
}
inline SdlWindow::Options WindowOptions() {
    SdlWindow::Options o;
    o.assets = Assets().root() / "assets";
    return o;
}

using Px = std::array<int, 4>;

inline Px PixelAt(const SoftwareRenderer& r, int x, int y) {
    const SDL_Surface* s = r.surface();
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch) +
                    static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace fd::test
