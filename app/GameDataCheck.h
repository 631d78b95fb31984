// Checks the game's shipped data files against what the game registers, so that a damaged one
// stops with one line instead of failing half-way.
//
// A start checks only what the start itself builds: the opening scene and the main menu's
// files. Every other screen's files are checked when the screen is first shown (a refused one
// ends the game with the same line, before that screen replaces the one shown; see Game.h).
// `fightdeck check` and the tests check every file, so that a damaged file does not ship.
#pragma once

#include <memory>
#include <stdexcept>

#include "AssetLocator.h"

namespace fd {

class SceneError;
class SceneFiles;

// Which scene files a check reads.
enum class SceneCheck {
    Start,  // the opening scene and the main menu, with their fragments and templates
    Every,  // every file under data/scenes, every screen's and every other one
};

// Reads and checks the scene files `which` names, under the folder's data/scenes, against the
// behaviours, settings, operations and pictures the game registers. Throws AssetError ("the
// game data in ROOT is damaged: data/scenes/FILE:LINE: why") for the first refused file.
// Writes nothing. Returns the files as read and checked, for the game to start from
// (GameOptions::sceneFiles) instead of reading them again.
std::shared_ptr<SceneFiles> CheckSceneFiles(const AssetFolder& assets, SceneCheck which);

// The line a refused scene file gives: "the game data in ROOT is damaged: data/scenes/" and
// the refusal.
AssetError DamagedSceneData(const AssetFolder& assets, const SceneError& refusal);

}  // namespace fd
