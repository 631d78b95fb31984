#include "frontend/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace fd {

FontSet::FontSet(std::string path, std::size_t maxOpenSizes)
    : path_(std::move(path)), maxOpenSizes_(std::max<std::size_t>(maxOpenSizes, 1)) {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    // Open one size now so that a missing or broken font file fails here, not mid-frame.
    try {
        At(16);
    } catch (...) {
        TTF_Quit();
        throw;
    }
}

FontSet::~FontSet() {
    for (auto& [size, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontSet::At(int pixelSize) {
    const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto it =
        std::find_if(open_.begin(), open_.end(), [size](const auto& e) { return e.first == size; });
    if (it != open_.end()) {
        std::rotate(it, it + 1, open_.end());
        return open_.back().second;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (font == nullptr) {
        throw std::runtime_error("cannot open font '" + path_ + "': " + TTF_GetError());
    }
    if (open_.size() >= maxOpenSizes_) {
        TTF_CloseFont(open_.front().second);
        open_.erase(open_.begin());
    }
    open_.emplace_back(size, font);
    return font;
}

}  // namespace fd
