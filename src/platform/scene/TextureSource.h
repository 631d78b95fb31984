// Where the pictures a scene file names come from: one folder of the game's assets
// ("credits/page0.png" is FOLDER/credits/page0.png) and a decoder the app hands in (the
// front-end's image reader). Names are checked when a scene file is loaded, without reading
// any pixels; the pixels are read the first time a picture is drawn, so a game that never
// draws (headless, no screenshots) never decodes an image.
//
//   TextureSource pictures(assets / "assets", [](const std::string& path) { return Read(path); });
//   pictures.Resolve("credits/page0.png");   // the file, or TextureError saying why not
//   TexturePtr t = pictures.Load("credits/page0.png");  // cached; nullptr when unreadable
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace fd {

class TextureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TextureSource {
  public:
    // Reads a picture file into a texture; throws std::runtime_error naming the path when
    // it cannot.
    using Decoder = std::function<TexturePtr(const std::string& path)>;

    TextureSource(std::filesystem::path folder, Decoder decode);

    const std::filesystem::path& folder() const { return folder_; }

    // The file `name` stands for: a relative path that stays inside the folder and names a
    // file there. Throws TextureError saying which of these it is not.
    std::filesystem::path Resolve(std::string_view name) const;

    // The picture's pixels, read once and kept. nullptr (and one warning naming it) when the
    // name does not resolve, there is no decoder, or the file cannot be decoded.
    TexturePtr Load(std::string_view name);

  private:
    std::filesystem::path folder_;
    Decoder decode_;
    // A failed name is kept as nullptr, so it is neither retried nor reported every frame.
    std::map<std::string, TexturePtr, std::less<>> loaded_;
};

}  // namespace fd
