// The game's two save files as values: the wallet (GameCurrency) and the roster
// (CharacterList of Characters records), with their MS-NRBF encoding.
//
// Encoding writes exactly the bytes the reference .NET serializer writes for the same values
// and library name; decoding accepts any library name and fills capacity and version from the
// file, so decoding a file and encoding the result with DecodeLibraryName's answer gives the
// file back byte for byte. Decoding treats the bytes as untrusted and throws NrbfError naming
// the byte offset of the first fault, including a root object of the wrong class.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/framework/ProgressionFields.h"
#include "platform/nrbf/NrbfError.h"

namespace fd {

inline constexpr const char* kGameLibraryName =
    "Fightdeck, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The largest save file read: over 300 times any the game writes (a roster of ten is 3 kB),
// and small enough that decoding the worst file of that size costs a few tens of MiB.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{1} << 20;
// The most bytes of characterName that decoding one roster gives out in all. A name written
// once may be referred to by every record; past this budget the file is refused rather than
// copied without bound.
inline constexpr std::size_t kMaxRosterNameBytes = kMaxSaveFileBytes;

struct GameCurrency {
    std::int32_t gold = 0;
    std::int32_t energy = 0;
    bool operator==(const GameCurrency&) const = default;
};

// The stat offsets a roster record keeps after the progression values, in file order.
#define FD_SAVED_OFFSET_FIELDS(X)        \
    X(std::int32_t, attackOffset)        \
    X(std::int32_t, specialAttackOffset) \
    X(std::int32_t, toughnessOffset)     \
    X(std::int32_t, healthOffset)

// Every numeric member of a roster record, in file order.
#define FD_CHARACTERS_NUMBER_FIELDS(X) FD_PROGRESSION_FIELDS(X) FD_SAVED_OFFSET_FIELDS(X)

// One fighter's saved state: characterName, then the numbers above; 21 members.
struct Characters {
    std::optional<std::string> characterName;
#define FD_DECLARE_CHARACTERS_FIELD(type, name) type name = 0;
    FD_CHARACTERS_NUMBER_FIELDS(FD_DECLARE_CHARACTERS_FIELD)
#undef FD_DECLARE_CHARACTERS_FIELD
    bool operator==(const Characters&) const = default;
};

#define FD_COUNT_CHARACTERS_FIELD(type, name) +1
inline constexpr std::size_t kCharactersMemberCount =
    1 FD_CHARACTERS_NUMBER_FIELDS(FD_COUNT_CHARACTERS_FIELD);
#undef FD_COUNT_CHARACTERS_FIELD

struct CharacterList {
    std::vector<Characters> characterList;
    // Length of the list's backing array. -1: what a list grown by appending one record at a
    // time has (0, 4, 8, 16, ...). Otherwise at least the record count.
    std::int32_t capacity = -1;
    // The list's change counter. -1: the record count (one change per appended record).
    std::int32_t version = -1;
    bool operator==(const CharacterList&) const = default;
};

// The numeric members of Characters after characterName, in member order; exactly one of
// int32 and single is set.
struct CharacterField {
    std::string_view name;
    std::int32_t Characters::*int32 = nullptr;
    float Characters::*single = nullptr;
};
std::span<const CharacterField> CharacterNumberFields();

// Backing-array length of a list that grew to count records by appending.
std::int32_t GrownListCapacity(std::int32_t count);

std::vector<std::uint8_t> EncodeGameCurrency(const GameCurrency&,
                                             std::string_view library = kGameLibraryName);
// Throws std::invalid_argument when capacity is below the record count (and not -1).
std::vector<std::uint8_t> EncodeCharacterList(const CharacterList&,
                                              std::string_view library = kGameLibraryName);
GameCurrency DecodeGameCurrency(std::span<const std::uint8_t>);
CharacterList DecodeCharacterList(std::span<const std::uint8_t>);
// Tells the two files apart by their root class.
std::variant<GameCurrency, CharacterList> DecodeSaveFile(std::span<const std::uint8_t>);
// The library name the file's root class belongs to.
std::string DecodeLibraryName(std::span<const std::uint8_t>);

}  // namespace fd
