// Taking the player's save files out of the game and putting them back, where the platform
// offers it (in a browser: downloading them, and picking files to import). Both finish later,
// outside the game's frame: what became of the last one is `status()`, a line for the player.
//
// An import is checked whole before anything is replaced: a damaged file is refused with a
// line saying which and why, and the current saves stay as they are.
#pragma once

#include <string>

namespace fd {

class SaveTransfer {
  public:
    virtual ~SaveTransfer() = default;
    virtual void Export() = 0;
    virtual void Import() = 0;
    // Empty until an export or import has something to say.
    virtual std::string status() const = 0;
};

}  // namespace fd
