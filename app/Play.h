// `fightdeck play`: opens the data directory and runs the game, in a window or headless.
//
// Headless (asked for, or when no window can be opened) the game plays the given script, or
// the built-in demo, and ends with the script: the exit status is the script's. In a window
// the game runs until the player closes it or leaves through the exit button; a given script
// plays in the window and closes it at its end.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "Game.h"

namespace fd {

// What a game started from these options needs: the game's own files located, read and
// checked (of the scene files, those the start builds: see GameDataCheck.h), and the data
// directory opened. When they cannot be used it prints one line naming why to `err` and
// returns nothing (the caller exits with kAssetExit); a data directory that cannot be opened
// throws.
std::optional<GameOptions> PrepareGame(const PlayOptions& options, std::ostream& err);

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

// `fightdeck check`: reads and checks every file of the game's data (the asset folder given,
// else the one found beside the executable) as a start and the screens shown later would.
// Prints one line and returns 0 when they all check; else prints the line a start gives for
// the first refused file and returns kAssetExit. Writes nothing.
int CheckData(const std::optional<std::string>& assets, std::ostream& out, std::ostream& err);

}  // namespace fd
