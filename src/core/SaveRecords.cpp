/*
 * Turns wallets and rosters into NRBF byte streams and back. Encoding is one forward pass over an
 * NrbfWriter, with ids laid out in advance so that a reference can be written before the object it
 * names. One field table, built from the member macro, supplies both the declared schema of a
 * record and the order of its values. Decoding tries SaveFileDecoder's layout path first and falls
 * back to its graph path, which also raises the errors.
 */
#include "core/SaveRecords.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/SaveFileDecoder.h"
#include "core/SaveLayout.h"
#include "platform/nrbf/NrbfWriter.h"

namespace fd {

namespace {

using BT = NrbfBinaryType;
using PT = NrbfPrimitive;
using namespace save_layout;

// Records and their names take one id each after the first four; keep every id an int32.
constexpr std::size_t kMaxRecords = (std::numeric_limits<std::int32_t>::max() - 5) / 2;

// The type of the member pointer picks the overload, leaving the other pointer null; later code
// tests int32 against nullptr to tell the two kinds apart.
constexpr CharacterField NumberField(std::string_view name, std::int32_t Characters::*member) {
    return {name, member, nullptr};
}
constexpr CharacterField NumberField(std::string_view name, float Characters::*member) {
    return {name, nullptr, member};
}

#define FD_NUMBER_FIELD(type, name) NumberField(#name, &Characters::name),
constexpr std::array kNumberFields = {FD_CHARACTERS_NUMBER_FIELDS(FD_NUMBER_FIELD)};
#undef FD_NUMBER_FIELD

// Numeric fields sit one slot up because characterName holds slot 0. The array length and
// kNumberFields come from the same macro, so the loop fills the array to its last slot.
std::array<NrbfMemberSpec, kCharactersMemberCount> CharactersMembers() {
    std::array<NrbfMemberSpec, kCharactersMemberCount> members{};
    members[0] = {"characterName", BT::String};
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        members[i + 1] = {kNumberFields[i].name, BT::Primitive,
                          kNumberFields[i].int32 != nullptr ? PT::Int32 : PT::Single};
    }
    return members;
}

const std::array<NrbfMemberSpec, kCharactersMemberCount> kCharactersMembers = CharactersMembers();

}  // namespace

std::span<const CharacterField> CharacterNumberFields() {
    return kNumberFields;
}

// Doubles from 4 until count fits: 4 stays 4, 5 gives 8, 9 gives 16.
std::int32_t GrownListCapacity(std::int32_t count) {
    if (count <= 0) return 0;
    std::int32_t capacity = 4;
    while (capacity < count) {
        // At 2^30 another doubling would overflow an int32, so any larger count gets the int32
        // maximum.
        if (capacity > std::numeric_limits<std::int32_t>::max() / 2) {
            return std::numeric_limits<std::int32_t>::max();
        }
        capacity *= 2;
    }
    return capacity;
}

std::vector<std::uint8_t> EncodeGameCurrency(const GameCurrency& wallet, std::string_view library) {
    static constexpr std::array<NrbfMemberSpec, 2> kMembers = {{
        {"gold", BT::Primitive, PT::Int32},
        {"energy", BT::Primitive, PT::Int32},
    }};
    NrbfWriter w(64 + NrbfWriter::LpsSize(library));
    w.Header(1);
    w.Library(kLibraryId, library);
    w.ClassWithMembersAndTypes(1, "GameCurrency", kMembers, kLibraryId);
    w.Int32(wallet.gold);
    w.Int32(wallet.energy);
    w.MessageEnd();
    return w.Take();
}

std::vector<std::uint8_t> EncodeCharacterList(const CharacterList& roster,
                                              std::string_view library) {
    const auto& records = roster.characterList;
    // Must come before the narrowing cast below. At the limit of 1073741821 records the last name
    // can take id 5 + 2 * 1073741821 - 1 = 2147483646, which leaves nextId room for its final
    // increment.
    if (records.size() > kMaxRecords) {
        throw std::invalid_argument("a roster of " + std::to_string(records.size()) +
                                    " records is too large to save");
    }
    const auto count = static_cast<std::int32_t>(records.size());
    const std::int32_t capacity =
        roster.capacity == -1 ? GrownListCapacity(count) : roster.capacity;
    // Also refuses negative capacities other than -1, since count is at least 0, and so keeps
    // capacity - count from going negative when the empty slots are written.
    if (capacity < count) {
        throw std::invalid_argument("list capacity " + std::to_string(roster.capacity) +
                                    " is below the record count " + std::to_string(count));
    }
    const std::int32_t version = roster.version == -1 ? count : roster.version;
    const std::string listType = ListTypeName(library);

    // An upper bound, so the buffer is allocated once: one reference per record and a single
    // run for all the empty slots, however large the capacity.
    std::size_t size = 1024 + 3 * NrbfWriter::LpsSize(listType) + 5 + records.size() * 105;
    // A repeated name is counted in full although it is written as a reference, which keeps the
    // sum on the high side.
    for (const auto& r : records) {
        if (r.characterName) size += NrbfWriter::LpsSize(*r.characterName) + 5;
    }
    NrbfWriter w(size);
    w.Header(1);
    w.Library(kLibraryId, library);
    const std::array<NrbfMemberSpec, 1> rootMembers = {{
        {"characterList", BT::SystemClass, PT::None, listType},
    }};
    w.ClassWithMembersAndTypes(1, "CharacterList", rootMembers, kLibraryId);
    w.MemberReference(3);
    static constexpr std::array<NrbfMemberSpec, 3> kListMembers = {{
        {"_items", BT::Class, PT::None, "Characters[]", kLibraryId},
        {"_size", BT::Primitive, PT::Int32},
        {"_version", BT::Primitive, PT::Int32},
    }};
    w.SystemClassWithMembersAndTypes(3, listType, kListMembers);
    w.MemberReference(4);
    w.Int32(count);
    w.Int32(version);
    w.ClassArray(4, capacity, "Characters", kLibraryId);
    // With three records and capacity 4 this writes references 5, 6 and 7, then one null; the
    // records themselves follow the array.
    for (std::int32_t i = 0; i < count; ++i) w.MemberReference(kFirstRecordId + i);
    w.Nulls(capacity - count);

    // Names take the next ids as they are first written; an equal name written again refers
    // back to the first, as the reference writer does for a shared string.
    std::int32_t nextId = kFirstRecordId + count;
    // The keys are views into the roster's own strings, which outlive this map.
    std::unordered_map<std::string_view, std::int32_t> names;
    for (std::int32_t i = 0; i < count; ++i) {
        const Characters& c = records[static_cast<std::size_t>(i)];
        // The first record spells out the member names and types; later ones point to its id for
        // them.
        if (i == 0) {
            w.ClassWithMembersAndTypes(kFirstRecordId, "Characters", kCharactersMembers,
                                       kLibraryId);
        } else {
            w.ClassWithId(kFirstRecordId + i, kFirstRecordId);
        }
        // A null name uses up no id. For the names A, null, A, B the records take ids 5 to 8, A is
        // written with id 9, the third record refers back to 9, and B gets 10.
        if (!c.characterName) {
            w.ObjectNull();
        } else if (const auto it = names.find(*c.characterName); it != names.end()) {
            w.MemberReference(it->second);
        } else {
            names.emplace(*c.characterName, nextId);
            w.ObjectString(nextId++, *c.characterName);
        }
        for (const auto& f : kNumberFields) {
            if (f.int32 != nullptr) {
                w.Int32(c.*f.int32);
            } else {
                w.Single(c.*f.single);
            }
        }
    }
    w.MessageEnd();
    return w.Take();
}

// The layout path takes the files as the game writes them; the graph path takes, or refuses,
// everything else.
GameCurrency DecodeGameCurrency(std::span<const std::uint8_t> bytes) {
    if (auto wallet = SaveFileDecoder::WalletFromLayout(bytes)) return *wallet;
    return SaveFileDecoder::WalletFromGraph(bytes);
}

CharacterList DecodeCharacterList(std::span<const std::uint8_t> bytes) {
    if (auto roster = SaveFileDecoder::RosterFromLayout(bytes)) return std::move(*roster);
    return SaveFileDecoder::RosterFromGraph(bytes);
}

std::variant<GameCurrency, CharacterList> DecodeSaveFile(std::span<const std::uint8_t> bytes) {
    // A wallet file makes the roster attempt return nullopt, not throw, so the wallet attempt
    // still gets its turn.
    if (auto roster = SaveFileDecoder::RosterFromLayout(bytes)) return std::move(*roster);
    if (auto wallet = SaveFileDecoder::WalletFromLayout(bytes)) return *wallet;
    return SaveFileDecoder::SaveFileFromGraph(bytes);
}

std::string DecodeLibraryName(std::span<const std::uint8_t> bytes) {
    return SaveFileDecoder::LibraryNameFromGraph(bytes);
}

}  // namespace fd
