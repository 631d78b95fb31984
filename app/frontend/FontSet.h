// One TrueType font file opened at the pixel sizes asked for, keeping at most a few sizes open
// (the least recently used one is closed first). Owns its SDL_ttf initialisation.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace fd {

class FontSet {
  public:
    // Throws std::runtime_error naming the file when it cannot be opened as a font.
    explicit FontSet(std::string path, std::size_t maxOpenSizes = 24);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font at pixelSize (1 .. kMaxPixelSize, clamped).
    _TTF_Font* At(int pixelSize);
    const std::string& path() const { return path_; }

    static constexpr int kMaxPixelSize = 2048;

  private:
    std::string path_;
    std::size_t maxOpenSizes_;
    std::vector<std::pair<int, _TTF_Font*>> open_;  // most recently used last
};

}  // namespace fd
