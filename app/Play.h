// `fightdeck play`: opens the data directory and runs the game, in a window or headless.
//
// Headless (asked for, or when no window can be opened) the game plays the given script, or
// the built-in demo, and ends with the script: the exit status is the script's. In a window
// the game runs until the player closes it or leaves through the exit button; a given script
// plays in the window and closes it at its end.
#pragma once

#include <iosfwd>

#include "CommandLine.h"

namespace fd {

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fd
