// Checks the game's shipped scene files before the game starts, so that a damaged one stops
// the start with one line instead of failing later, when its screen is first shown (and after
// the data directory has been made).
#pragma once

#include <memory>
#include <stdexcept>

#include "AssetLocator.h"

namespace fd {

class SceneFiles;

// Reads and checks every scene file under the folder's data/scenes against the behaviours,
// settings, operations and pictures the game registers. Throws AssetError ("the game data in
// ROOT is damaged: data/scenes/FILE:LINE: why") for the first refused file. Writes nothing.
// Returns the files as read and checked, for the game to start from (GameOptions::sceneFiles)
// instead of reading them again.
std::shared_ptr<SceneFiles> CheckSceneFiles(const AssetFolder& assets);

}  // namespace fd
