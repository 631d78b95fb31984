#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

#include "core/SaveFileDecoder.h"
#include "core/SaveRecords.h"
#include "platform/io/File.h"
#include "platform/nrbf/NrbfError.h"

namespace fd {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t Find(const Bytes& bytes, const Bytes& pattern) {
    const auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, bytes.end());
    return static_cast<std::size_t>(it - bytes.begin());
}

void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

constexpr const char* kPeerLibrary =
    "PeerGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

Bytes Reference(const std::string& name) {
    return ReadFile(std::string(FD_SOURCE_DIR) + "/tests/data/nrbf/" + name);
}

// Every number of every record differs, so a value landing in the wrong member shows.
CharacterList Roster(std::int32_t count, std::int32_t capacity = -1) {
    CharacterList roster;
    for (std::int32_t i = 0; i < count; ++i) {
        Characters& c = roster.characterList.emplace_back();
        std::int32_t n = 100 * i;
        for (const CharacterField& f : CharacterNumberFields()) {
            if (f.int32 != nullptr) {
                c.*f.int32 = ++n;
            } else {
                c.*f.single = static_cast<float>(++n) + 0.25f;
            }
        }
    }
    roster.capacity = capacity;
    return roster;
}

CharacterList Named() {
    CharacterList roster = Roster(5, 300);
    roster.characterList[0].characterName = "Zahak";
    roster.characterList[1].characterName = "T\xc3\xa1nia \xe2\x98\x85";
    roster.characterList[3].characterName = "Zahak";
    roster.characterList[4].characterName = "";
    roster.version = 17;
    return roster;
}

// What decoding gave: the file re-encoded (which keeps every bit, NaNs too), or the error.
struct Outcome {
    Bytes encoded;
    std::string error;
    std::size_t offset = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome Encoded(const std::variant<GameCurrency, CharacterList>& file) {
    Outcome outcome;
    if (const auto* wallet = std::get_if<GameCurrency>(&file)) {
        outcome.encoded = EncodeGameCurrency(*wallet);
    } else {
        outcome.encoded = EncodeCharacterList(std::get<CharacterList>(file));
    }
    return outcome;
}

Outcome Run(const std::function<std::variant<GameCurrency, CharacterList>()>& decode) {
    try {
        return Encoded(decode());
    } catch (const NrbfError& e) {
        Outcome outcome;
        outcome.error = e.what();
        outcome.offset = e.offset();
        return outcome;
    }
}

// Runs every decoder over the bytes: the public ones must give exactly what the graph path
// gives, and the layout path, when it takes the file, the same values.
void ExpectAgreement(const Bytes& bytes, const std::string& what) {
    using File = std::variant<GameCurrency, CharacterList>;
    const Outcome roster = Run([&] { return File(SaveFileDecoder::RosterFromGraph(bytes)); });
    const Outcome wallet = Run([&] { return File(SaveFileDecoder::WalletFromGraph(bytes)); });
    const Outcome either = Run([&] { return SaveFileDecoder::SaveFileFromGraph(bytes); });
    EXPECT_EQ(Run([&] { return File(DecodeCharacterList(bytes)); }), roster) << what;
    EXPECT_EQ(Run([&] { return File(DecodeGameCurrency(bytes)); }), wallet) << what;
    EXPECT_EQ(Run([&] { return DecodeSaveFile(bytes); }), either) << what;
    if (const auto fast = SaveFileDecoder::RosterFromLayout(bytes)) {
        EXPECT_EQ(Encoded(*fast), roster) << what;
    }
    if (const auto fast = SaveFileDecoder::WalletFromLayout(bytes)) {
        EXPECT_EQ(Encoded(*fast), wallet) << what;
    }
}

TEST(SaveFileDecoderTest, TheLayoutPathTakesEveryFileTheGameAndTheReferenceWrite) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool roster;
    };
    const Case cases[] = {
        {"reference wallet", Reference("wallet-1500-7.dat"), false},
        {"reference roster of ten", Reference("roster-10-grown.dat"), true},
        {"reference roster of three", Reference("roster-3.dat"), true},
        {"reference wallet for a roster", Reference("wrong-root-roster.dat"), false},
        {"wallet", EncodeGameCurrency({-1, 2147483647}), false},
        {"wallet of another library", EncodeGameCurrency({5, 6}, kPeerLibrary), false},
        {"empty roster", EncodeCharacterList(Roster(0)), true},
        {"empty roster with room", EncodeCharacterList(Roster(0, 4)), true},
        {"full roster", EncodeCharacterList(Roster(4, 4)), true},
        {"one null", EncodeCharacterList(Roster(3, 4)), true},
        {"255 nulls", EncodeCharacterList(Roster(1, 256)), true},
        {"256 nulls", EncodeCharacterList(Roster(1, 257)), true},
        {"long null run", EncodeCharacterList(Roster(2, 70000)), true},
        {"names, shared and empty", EncodeCharacterList(Named()), true},
        {"roster of another library", EncodeCharacterList(Roster(3), kPeerLibrary), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFileDecoder::RosterFromLayout(c.bytes).has_value(), c.roster) << c.name;
        EXPECT_EQ(SaveFileDecoder::WalletFromLayout(c.bytes).has_value(), !c.roster) << c.name;
        ExpectAgreement(c.bytes, c.name);
    }
}

Bytes Replaced(Bytes bytes, const Bytes& from, const Bytes& to) {
    const auto at = static_cast<std::ptrdiff_t>(Find(bytes, from));
    bytes.erase(bytes.begin() + at, bytes.begin() + at + std::ssize(from));
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
    return bytes;
}

// The library's id and the class's reference to it both 0.
Bytes WalletOfLibrary0() {
    Bytes bytes = EncodeGameCurrency({1, 2});
    PutInt32(bytes, 18, 0);
    PutInt32(bytes, bytes.size() - 13, 0);  // before gold, energy and the message end
    return bytes;
}

// Encodings that single-byte changes do not reach, some readable and some not.
TEST(SaveFileDecoderTest, BothPathsAgreeOnOddEncodings) {
    const Bytes named = EncodeCharacterList(Named());
    // Record 4's empty name is string 12 (after the five records and two other names).
    const Bytes emptyName = {6, 12, 0, 0, 0, 0};
    const Bytes characters = {10, 'C', 'h', 'a', 'r', 'a', 'c', 't', 'e', 'r', 's', 21};
    const std::pair<const char*, Bytes> cases[] = {
        {"roster of an empty library name", EncodeCharacterList(Roster(2), "")},
        {"wallet of an empty library name", EncodeGameCurrency({1, 2}, "")},
        {"length in five bytes",
         Replaced(named, emptyName, {6, 12, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x00})},
        {"length that wraps past 2^32",
         Replaced(named, emptyName, {6, 12, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x10})},
        {"class name with a long length prefix",
         Replaced(
             named, characters,
             {0x8a, 0x80, 0x80, 0x80, 0x00, 'C', 'h', 'a', 'r', 'a', 'c', 't', 'e', 'r', 's', 21})},
        {"library id 0", WalletOfLibrary0()},
    };
    for (const auto& [name, bytes] : cases) ExpectAgreement(bytes, name);
}

// Every cut and many one-byte changes of a few files, most of them bad in one way or another:
// wherever the layout path gives up, the graph path's answer (or error) stands.
TEST(SaveFileDecoderTest, BothPathsAgreeOnDamagedFiles) {
    const std::pair<const char*, Bytes> files[] = {
        {"reference roster", Reference("roster-3.dat")},
        {"named roster", EncodeCharacterList(Named())},
        {"wallet", EncodeGameCurrency({1500, 7})},
    };
    for (const auto& [name, bytes] : files) {
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            ExpectAgreement(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                            std::string(name) + " cut to " + std::to_string(n));
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (const std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
                Bytes changed = bytes;
                changed[at] ^= change;
                ExpectAgreement(changed, std::string(name) + " with byte " + std::to_string(at) +
                                             " ^ " + std::to_string(change));
            }
            for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xff}}) {
                Bytes changed = bytes;
                changed[at] = value;
                ExpectAgreement(changed, std::string(name) + " with byte " + std::to_string(at) +
                                             " = " + std::to_string(value));
            }
        }
    }
}

// A small file may claim a list count as large as its capacity; the records it actually holds
// bound what decoding sets aside for them.
TEST(SaveFileDecoderTest, AHugeListCountIsAnErrorNotAHugeAllocation) {
    CharacterList empty;
    empty.capacity = 0x7fffffff;
    empty.version = 0;
    Bytes bytes = EncodeCharacterList(empty);
    // The list record's values: reference to the array, _size 0, _version 0.
    const std::size_t sizeAt = Find(bytes, {9, 4, 0, 0, 0, 0, 0, 0, 0}) + 5;
    PutInt32(bytes, sizeAt, 0x7fffffff);
    const std::size_t arrayAt = Find(bytes, {7, 4, 0, 0, 0, 0});
    try {
        DecodeCharacterList(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("expected a record at list index 0, found null"),
                  std::string::npos)
            << e.what();
        EXPECT_EQ(e.offset(), arrayAt);
    }
}

// A name written once may be referred to by every record: decoding gives out at most
// kMaxRosterNameBytes of names in all, however small the file.
TEST(SaveFileDecoderTest, NamesSharedByManyRecordsHaveABudget) {
    constexpr std::size_t kName = 64 * 1024;
    const auto sharing = [&](std::int32_t records) {
        CharacterList roster = Roster(records);
        for (Characters& c : roster.characterList) c.characterName = std::string(kName, 'n');
        return roster;
    };
    const std::int32_t within = static_cast<std::int32_t>(kMaxRosterNameBytes / kName);
    const CharacterList fits = sharing(within);
    EXPECT_EQ(DecodeCharacterList(EncodeCharacterList(fits)).characterList, fits.characterList);
    const Bytes over = EncodeCharacterList(sharing(within + 1));
    ASSERT_LT(over.size(), 2 * kName);
    try {
        DecodeCharacterList(over);
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("names to total at most"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(SaveFileDecoder::RosterFromLayout(over));
    ExpectAgreement(over, "names over the budget");
}

}  // namespace
}  // namespace fd
