// `fightdeck play`: opens the data directory and runs the game, in a window or headless.
//
// Headless (asked for, or when no window can be opened) the game plays the given script, or
// the built-in demo, and ends with the script: the exit status is the script's. In a window
// the game runs until the player closes it or leaves through the exit button; a given script
// plays in the window and closes it at its end.
#pragma once

#include <iosfwd>
#include <optional>

#include "CommandLine.h"
#include "Game.h"

namespace fd {

// What a game started from these options needs: the game's own files located, read and
// checked, and the data directory opened. When they cannot be used it prints one line naming
// why to `err` and returns nothing (the caller exits with kAssetExit); a data directory that
// cannot be opened throws.
std::optional<GameOptions> PrepareGame(const PlayOptions& options, std::ostream& err);

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fd
