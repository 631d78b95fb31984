// Reads an image file (PNG, JPEG, BMP, ...) into a texture for the renderer.
#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace fd {

// The image as straight RGBA, named after its path. Throws std::runtime_error naming the path
// when the file is missing or is not an image that can be decoded.
TexturePtr LoadTexture(const std::string& path);

}  // namespace fd
