// Putting save files a player brought (exported from the game before) in place of the current
// ones: every file is read with the game's own save readers first, and only when all of them
// read are the saves replaced, together (one journal, as the game's own saves are). A file that
// does not read, a kind given twice, or nothing at all is refused and nothing changes.
//
// A file is known by what it holds, not by its name (a browser may have renamed a download):
// a wallet replaces Data.dat, a roster CharacterData1.dat. Either may come alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SaveRecords.h"

namespace fd {

struct PickedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct SaveImportResult {
    bool replaced = false;
    // For the player: what was put in place, or why nothing was.
    std::string message;
};

// Only files of at most this size are read.
inline constexpr std::size_t kMaxImportedFileBytes = kMaxSaveFileBytes;

// `dataDirectory` holds the saves (Data.dat, CharacterData1.dat, saves.journal).
SaveImportResult ImportSaves(const std::vector<PickedFile>& files,
                             const std::string& dataDirectory);

}  // namespace fd
