// The two ways the save files are decoded; the Decode* functions of SaveRecords.h use both.
//
// The graph path reads any well-formed stream into an NrbfGraph with NrbfReader, then checks
// that graph against the record classes. It accepts every layout the format allows (ids in any
// order, members in any order, libraries anywhere, inline objects) and is the one that decides
// what a file holds and, for a bad file, which error it gets.
//
// The layout path reads the files in the one layout that the game and the reference writer
// produce, straight into the records, without building a graph. It checks as it goes everything
// the graph path would check of that layout, and returns nullopt at the first byte that is not
// exactly as expected, whatever the reason, so that
//   FromLayout(bytes) ? *FromLayout(bytes) : FromGraph(bytes)
// always gives what FromGraph(bytes) gives, values and errors alike, only sooner.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "core/SaveRecords.h"

namespace fd {

class SaveFileDecoder {
  public:
    // The graph path. Throws NrbfError.
    static GameCurrency WalletFromGraph(std::span<const std::uint8_t> bytes);
    static CharacterList RosterFromGraph(std::span<const std::uint8_t> bytes);
    static std::variant<GameCurrency, CharacterList> SaveFileFromGraph(
        std::span<const std::uint8_t> bytes);
    static std::string LibraryNameFromGraph(std::span<const std::uint8_t> bytes);

    // The layout path: the decoded file, or nullopt when the bytes are not in the expected
    // layout. Never throws NrbfError.
    static std::optional<GameCurrency> WalletFromLayout(std::span<const std::uint8_t> bytes);
    static std::optional<CharacterList> RosterFromLayout(std::span<const std::uint8_t> bytes);
};

}  // namespace fd
