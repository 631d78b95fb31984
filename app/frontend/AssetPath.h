// Where the game's shipped files (fonts, images) are found: `AssetPath("fonts/x.ttf")` looks in
// the folder named by $FIGHTDECK_ASSETS first, then in the source tree's assets/ folder. It
// returns the first candidate that exists, or, when none does, the source-tree path, so the
// caller's open fails with a message that names a real location.
#pragma once

#include <string>
#include <string_view>

namespace fd {

std::string AssetPath(std::string_view relative);

}  // namespace fd
