// Where the front-end's shipped files (fonts, images) are: `AssetPath("fonts/x.ttf")` is that
// file under assets/ of the game's asset folder (see AssetLocator.h), whether or not it exists,
// so the caller's open fails with a message that names a real location.
#pragma once

#include <string>
#include <string_view>

namespace fd {

std::string AssetPath(std::string_view relative);

}  // namespace fd
