/*
 * Decodes an image file through SDL, converts it to four bytes per pixel and repacks the rows
 * without padding for the texture.
 */
#include "frontend/LoadTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace fd {

TexturePtr LoadTexture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("cannot load image '" + path + "': " + IMG_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so a failed conversion does not leak the loaded surface.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        throw std::runtime_error("cannot convert image '" + path + "': " + SDL_GetError());
    }
    const auto w = static_cast<std::size_t>(rgba->w);
    const auto h = static_cast<std::size_t>(rgba->h);
    std::vector<std::uint8_t> px(w * h * 4);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Row by row, because pitch may exceed w * 4: with w = 3 and pitch 16, row 2 is read at byte
    // 32 and written at 24.
    for (std::size_t y = 0; y < h; ++y) {
        std::memcpy(px.data() + y * w * 4, src + y * static_cast<std::size_t>(rgba->pitch), w * 4);
    }
    const int width = rgba->w;
    const int height = rgba->h;
    SDL_FreeSurface(rgba);
    return std::make_shared<const Texture>(width, height, std::move(px), path);
}

}  // namespace fd
