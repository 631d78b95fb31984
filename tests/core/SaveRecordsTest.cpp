/*
 * Checks that the wallet and roster save files encode and decode without loss, against reference
 * files and against each other. Helpers read the expected values from text files beside the
 * references, and the tests compare them with the decoded records, then encode again and compare
 * bytes. Further rosters are built in memory to reach list shapes, float values and names that the
 * references lack. The last tests cut or patch valid bytes and check the message and byte offset
 * of the NrbfError that decoding throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/SaveRecords.h"
#include "platform/io/File.h"

namespace fd {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The library name the reference files carry. The encoder writes kGameLibraryName unless given
// another, so this one must be passed to reproduce a reference byte for byte.
constexpr const char* kPeerLibrary =
    "PeerGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string Reference(const std::string& name) {
    return std::string(FD_SOURCE_DIR) + "/tests/data/nrbf/" + name;
}

// "key=value" pairs of one line of an *.expected.txt file.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& line) {
    // Words split at whitespace, so a value can't hold a space. The first '=' ends the key, a word
    // without one is dropped, and "key=" gives an empty value.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        if (eq != std::string::npos) pairs.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return pairs;
}

GameCurrency ExpectedWallet(const std::string& name) {
    std::ifstream in(Reference(name));
    GameCurrency w;
    std::string line;
    while (std::getline(in, line)) {
        // Every key other than gold lands in energy, so the expected file may hold only those two.
        for (const auto& [k, v] : Pairs(line)) (k == "gold" ? w.gold : w.energy) = std::stoi(v);
    }
    return w;
}

// Reads one record per line after the count line. Number keys are matched by name against
// CharacterNumberFields, whose entries hold a member pointer for either an integer or a float; a
// key that matches none is ignored.
std::vector<Characters> ExpectedRecords(const std::string& name) {
    std::ifstream in(Reference(name));
    std::vector<Characters> records;
    std::string line;
    std::getline(in, line);  // count=N
    const std::size_t count = std::stoul(line.substr(line.find('=') + 1));
    while (std::getline(in, line)) {
        Characters c;
        for (const auto& [k, v] : Pairs(line)) {
            if (k == "characterName") {
                // An empty value leaves the name unset, which is not equal to a name that is set
                // but empty.
                if (!v.empty()) c.characterName = v;
                continue;
            }
            for (const auto& f : CharacterNumberFields()) {
                if (f.name != k) continue;
                if (f.int32 != nullptr)
                    c.*f.int32 = std::stoi(v);
                else
                    c.*f.single = std::stof(v);
            }
        }
        records.push_back(c);
    }
    // Catches an expected file that lost or gained lines; even a blank line would add a default
    // record.
    EXPECT_EQ(records.size(), count) << name;
    return records;
}

TEST(SaveRecordsTest, ReferenceWalletDecodesAndReencodesByteForByte) {
    const Bytes bytes = ReadFile(Reference("wallet-1500-7.dat"));
    const GameCurrency wallet = DecodeGameCurrency(bytes);
    EXPECT_EQ(wallet, ExpectedWallet("wallet-1500-7.expected.txt"));
    EXPECT_EQ(DecodeLibraryName(bytes), kPeerLibrary);
    EXPECT_EQ(EncodeGameCurrency(wallet, kPeerLibrary), bytes);
}

TEST(SaveRecordsTest, ReferenceRostersDecodeAndReencodeByteForByte) {
    struct Case {
        const char* file;
        std::int32_t capacity, version;
    };
    // Three appends fit the first capacity of 4; ten pass through 4 and 8 to 16. The version
    // counts the appends.
    for (const Case& c : {Case{"roster-10-grown", 16, 10}, Case{"roster-3", 4, 3}}) {
        const Bytes bytes = ReadFile(Reference(std::string(c.file) + ".dat"));
        const CharacterList roster = DecodeCharacterList(bytes);
        EXPECT_EQ(roster.characterList, ExpectedRecords(std::string(c.file) + ".expected.txt"));
        EXPECT_EQ(roster.capacity, c.capacity) << c.file;
        EXPECT_EQ(roster.version, c.version) << c.file;
        EXPECT_EQ(EncodeCharacterList(roster, DecodeLibraryName(bytes)), bytes) << c.file;
    }
}

// Ten records appended one by one to an empty list: capacity 16, change counter 10.
TEST(SaveRecordsTest, AGrownListOfTenMatchesTheReferenceFile) {
    // Capacity and version keep their defaults here, so the encoder has to work out both from the
    // ten records.
    CharacterList roster;
    roster.characterList = ExpectedRecords("roster-10-grown.expected.txt");
    EXPECT_EQ(EncodeCharacterList(roster, kPeerLibrary),
              ReadFile(Reference("roster-10-grown.dat")));
}

TEST(SaveRecordsTest, GrownCapacityDoublesFromFour) {
    // Each pair sits on or beside a doubling: 4 still fits 4, 5 needs 8, 16 fits 16 and 17 needs
    // 32. For 100000, 65536 is too small, so the answer is 131072. An empty list has no slots at
    // all.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {1, 4}, {4, 4}, {5, 8}, {10, 16}, {16, 16}, {17, 32}, {100000, 131072}};
    for (const auto& [count, capacity] : cases) {
        EXPECT_EQ(GrownListCapacity(count), capacity) << count;
    }
}

// Gives each index different values and includes both ends of the Int32 range and negative
// offsets, so a lost sign or high byte shows up.
Characters Record(std::int32_t i, std::optional<std::string> name = std::nullopt) {
    Characters c;
    c.characterName = std::move(name);
    c.lifePoints = 1000 + i;
    c.currentLevel = 1 + i % 3;
    c.maxLevel = 10;
    c.currentXP = 25.5f * static_cast<float>(i);
    c.XPForNextLevel = 200;
    c.maxHP = std::numeric_limits<std::int32_t>::max();
    c.goldNeededToUpgradeHP = std::numeric_limits<std::int32_t>::min();
    c.healthOffset = -i;
    return c;
}

// A capacity of -1 asks the encoder for the grown capacity, and a version of -1 for the record
// count: Roster(3, -1) decodes with capacity 4 and version 3. Other negative versions, such as -7,
// are stored as they are.
CharacterList Roster(std::int32_t count, std::int32_t capacity, std::int32_t version = -1) {
    CharacterList r;
    for (std::int32_t i = 0; i < count; ++i) r.characterList.push_back(Record(i));
    r.capacity = capacity;
    r.version = version;
    return r;
}

TEST(SaveRecordsTest, RostersRoundTripInEveryListShape) {
    struct Case {
        const char* name;
        CharacterList roster;
        std::int32_t capacity, version;  // as decoded
    };
    // Covers a plain, an empty and a non-ASCII name. The last has 7 characters but 10 bytes in
    // UTF-8, and the length prefix in the file counts bytes.
    CharacterList named = Roster(3, -1);
    named.characterList[0].characterName = "Zahak";
    named.characterList[1].characterName = "";
    named.characterList[2].characterName = "T\xc3\xa1nia \xe2\x98\x85";
    // The empty slots after the records are written as runs of nulls. Capacity 256 with one record
    // leaves 255, the longest run whose length fits in one byte; 257 leaves 256 and needs the
    // wider form.
    const Case cases[] = {
        {"empty, grown", Roster(0, -1), 0, 0},
        {"empty with capacity", Roster(0, 4, 9), 4, 9},
        {"full", Roster(4, 4), 4, 4},
        {"one null", Roster(3, 4), 4, 3},
        {"short null run", Roster(10, -1), 16, 10},
        {"255 nulls", Roster(1, 256, 1), 256, 1},
        {"256 nulls", Roster(1, 257, 1), 257, 1},
        {"long null run", Roster(2, 70000, 2), 70000, 2},
        {"more than ten", Roster(11, -1), 16, 11},
        {"negative version", Roster(2, 4, -7), 4, -7},
        {"names", named, 4, 3},
    };
    for (const Case& c : cases) {
        const Bytes bytes = EncodeCharacterList(c.roster);
        const CharacterList back = DecodeCharacterList(bytes);
        EXPECT_EQ(back.characterList, c.roster.characterList) << c.name;
        EXPECT_EQ(back.capacity, c.capacity) << c.name;
        EXPECT_EQ(back.version, c.version) << c.name;
        // The decoded roster now names its capacity and version outright, and must still give the
        // bytes that -1 gave.
        EXPECT_EQ(EncodeCharacterList(back), bytes) << c.name;
        EXPECT_EQ(DecodeLibraryName(bytes), kGameLibraryName) << c.name;
    }
}

TEST(SaveRecordsTest, FloatsKeepTheirExactBits) {
    CharacterList r = Roster(4, -1);
    r.characterList[0].currentXP = std::numeric_limits<float>::quiet_NaN();
    r.characterList[1].currentXP = -std::numeric_limits<float>::infinity();
    r.characterList[2].currentXP = -0.0f;
    r.characterList[3].currentXP = std::numeric_limits<float>::denorm_min();
    const Bytes bytes = EncodeCharacterList(r);
    const CharacterList back = DecodeCharacterList(bytes);
    // NaN is unequal to itself and -0.0 equals 0.0, so comparing the records would not do: these
    // two need isnan and signbit. The byte comparison at the end covers the NaN's exact bits.
    EXPECT_TRUE(std::isnan(back.characterList[0].currentXP));
    EXPECT_EQ(back.characterList[1].currentXP, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::signbit(back.characterList[2].currentXP));
    EXPECT_EQ(back.characterList[3].currentXP, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(EncodeCharacterList(back), bytes);
}

TEST(SaveRecordsTest, AnEqualNameIsWrittenOnceAndReferredTo) {
    CharacterList r = Roster(3, -1);
    r.characterList[0].characterName = "Zahak";
    r.characterList[2].characterName = "Zahak";
    const Bytes bytes = EncodeCharacterList(r);
    const std::string text(bytes.begin(), bytes.end());
    // The first and last match coincide when the name occurs once, but also when it is absent; the
    // decode below rules that out.
    EXPECT_EQ(text.find("Zahak"), text.rfind("Zahak"));
    EXPECT_EQ(DecodeCharacterList(bytes).characterList, r.characterList);
}

TEST(SaveRecordsTest, AnyLibraryNameRoundTrips) {
    const std::string lib = "OtherLib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    const Bytes roster = EncodeCharacterList(Roster(2, -1), lib);
    EXPECT_EQ(DecodeLibraryName(roster), lib);
    EXPECT_EQ(DecodeCharacterList(roster).characterList, Roster(2, -1).characterList);
    const Bytes wallet = EncodeGameCurrency({-5, 2147483647}, lib);
    EXPECT_EQ(DecodeGameCurrency(wallet), (GameCurrency{-5, 2147483647}));
    EXPECT_EQ(DecodeLibraryName(wallet), lib);
}

TEST(SaveRecordsTest, CapacityBelowTheCountIsRefused) {
    EXPECT_THROW(EncodeCharacterList(Roster(5, 4)), std::invalid_argument);
    // Only -1 asks for a derived capacity; -2 is refused even for an empty list.
    EXPECT_THROW(EncodeCharacterList(Roster(0, -2)), std::invalid_argument);
}

TEST(SaveRecordsTest, DecodeSaveFileTellsTheFilesApart) {
    const auto wallet = DecodeSaveFile(EncodeGameCurrency({3, 4}));
    ASSERT_TRUE(std::holds_alternative<GameCurrency>(wallet));
    EXPECT_EQ(std::get<GameCurrency>(wallet), (GameCurrency{3, 4}));
    const auto roster = DecodeSaveFile(EncodeCharacterList(Roster(2, -1)));
    ASSERT_TRUE(std::holds_alternative<CharacterList>(roster));
    EXPECT_EQ(std::get<CharacterList>(roster).characterList.size(), 2u);
}

TEST(SaveRecordsTest, EveryTruncationOfAReferenceRosterIsAClearError) {
    const Bytes bytes = ReadFile(Reference("roster-3.dat"));
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            DecodeCharacterList(cut);
            ADD_FAILURE() << "accepted " << n << " bytes";
        } catch (const NrbfError& e) {
            // The offset may equal n, the end of the cut data, but never lie beyond it. Any
            // exception other than NrbfError escapes the catch and fails the test.
            EXPECT_LE(e.offset(), n);
            EXPECT_EQ(std::string(e.what()).rfind("expected ", 0), 0u) << e.what();
        }
    }
}

// Returns the first match, so a pattern must be long enough not to occur earlier. A miss is
// recorded as a failure but still returns bytes.size(), which must not be used as an index.
std::size_t Find(const Bytes& bytes, const Bytes& pattern) {
    const auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, bytes.end());
    return static_cast<std::size_t>(it - bytes.begin());
}

struct BadFile {
    const char* name;
    std::function<void()> decode;
    const char* message;
    std::size_t offset;
};

TEST(SaveRecordsTest, RefusesFilesOfTheWrongShape) {
    const Bytes wrongRoot = ReadFile(Reference("wrong-root-roster.dat"));
    const Bytes roster = ReadFile(Reference("roster-3.dat"));
    // The list record's values: reference to the array, _size 3, _version 3.
    const std::size_t sizeAt = Find(roster, {9, 4, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0}) + 5;
    // A count out of range is reported at the list's record, a wrong element at the array's
    // record, so both positions are needed.
    const std::size_t listAt = Find(roster, {4, 3, 0, 0, 0});
    const std::size_t arrayAt = Find(roster, {7, 4, 0, 0, 0, 0});
    // Patches the low byte of the count in a fresh copy; the other three bytes are zero already.
    // With three records and capacity 4, a count of 5 exceeds the capacity, 4 takes in the null at
    // index 3, and 2 leaves the record at index 2 outside.
    auto withSize = [roster, sizeAt](std::uint8_t size) {
        Bytes b = roster;
        b[sizeAt] = size;
        return b;
    };
    // A wallet whose energy is a float.
    Bytes floatEnergy = EncodeGameCurrency({1, 2});
    // The pattern is two primitive members followed by their type codes, 8 for Int32; offset 3 is
    // energy's code, and 11 makes it Single. Both types take four bytes, so the layout stays
    // intact and only the type check can object.
    floatEnergy[Find(floatEnergy, {0, 0, 8, 8}) + 3] = 11;
    const std::size_t walletClassAt = Find(floatEnergy, {5, 1, 0, 0, 0});

    // Offset 86 is where the root object's record starts: a 17-byte header, then the library
    // record with 1 type byte, 4 id bytes, 1 length byte and the 63 bytes of the name.
    const BadFile cases[] = {
        {"wallet where a roster belongs", [&] { DecodeCharacterList(wrongRoot); },
         "expected the root object of class CharacterList, found class GameCurrency", 86},
        {"roster where a wallet belongs", [&] { DecodeGameCurrency(roster); },
         "expected the root object of class GameCurrency, found class CharacterList", 86},
        {"count past the capacity", [&] { DecodeCharacterList(withSize(5)); },
         "expected a list count from 0 to 4, found 5", listAt},
        {"null inside the count", [&] { DecodeCharacterList(withSize(4)); },
         "expected a record at list index 3, found null", arrayAt},
        {"record past the count", [&] { DecodeCharacterList(withSize(2)); },
         "expected null past the list's count of 2, found a record at index 2", arrayAt},
        {"member of the wrong type", [&] { DecodeGameCurrency(floatEnergy); },
         "expected member energy of GameCurrency to be Int32, found Single", walletClassAt},
    };
    for (const BadFile& c : cases) {
        try {
            c.decode();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const NrbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_EQ(e.offset(), c.offset) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace fd
