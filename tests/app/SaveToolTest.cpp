/*
 * Exercises the `save show` and `save write` commands, mostly by calling RunSaveTool in this
 * process with string streams for its output. Tests that concern exit status, locking between
 * processes or a full disk run the built executable through the shell instead. The fixture gives a
 * test its own temporary folder, where JSON goes to in.json and the result usually to out.dat.
 * Success is exit code 0, a refused file is 1 with a one-line message, and wrong usage is 2.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "SaveTool.h"
#include "core/SaveRecords.h"
#include "platform/io/File.h"
#include "platform/io/FileJournal.h"
#include "platform/io/SaveFolder.h"
#include "support/TempDir.h"

namespace fd {
namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

// Takes the arguments that follow `save` on the command line. No process is started, so whatever
// the test itself holds, such as a data directory lock, is held in the same process as the tool.
ToolRun Save(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

std::string Reference(const std::string& name) {
    return std::string(FD_SOURCE_DIR) + "/tests/data/nrbf/" + name;
}

// Counts newline characters, so a message without a final newline counts as 0. A result of 1
// therefore also shows that no raw newline from the input got into the message.
std::size_t Lines(const std::string& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// WriteJson returns the same path each time and replaces what was there, so a test must run the
// tool on one document before it writes the next.
class SaveToolTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
    std::string WriteJson(const std::string& json) const {
        const std::string path = Path("in.json");
        WriteFileDurably(path, std::string_view(json));
        return path;
    }
    // `save write` of the JSON fails with one line that says why, and writes nothing.
    void ExpectRefused(const std::string& json, const std::string& message) const {
        const ToolRun w = Save({"write", WriteJson(json), Path("out.dat")});
        EXPECT_EQ(w.code, 1) << message;
        EXPECT_NE(w.err.find(message), std::string::npos) << w.err;
        EXPECT_EQ(Lines(w.err), 1u) << w.err;
        // Relies on out.dat not existing beforehand. A test that calls this several times must do
        // so before its first successful write to that path.
        EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
    }
    test::TempDir dir_;
};

// Members stand in the order `save show` prints them, without spaces, because the round trip test
// compares whole lines of text. The 0.1 has no exact float, so it also checks that a float is
// printed in its short form.
const std::string kRecord =
    R"({"characterName":null,"lifePoints":1000,"currentLevel":1,"maxLevel":10,"currentXP":0.1,)"
    R"("XPForNextLevel":200,"fuseLevel":1,"overall":50,"energyNeededToFuse":10,"maxAttack":100,)"
    R"("maxToughness":50,"maxHP":5000,"maxSpecialAttackPower":120,"goldNeededToUpgradeAttack":2000,)"
    R"("goldNeededToUpgradeSpecialAttack":2000,"goldNeededToUpgradeToughness":4000,)"
    R"("goldNeededToUpgradeHP":8000,"attackOffset":0,"specialAttackOffset":0,"toughnessOffset":0,)"
    R"("healthOffset":0})";

// Replaces one member's value in kRecord. The value starts after the name, its two quotes and the
// colon: "fuseLevel" has 9 characters, so its value is 12 past the opening quote. It ends at the
// next comma or brace, which works because no value in kRecord contains either. The member must
// exist, and the new text goes in unchecked, so it can be a wrong type or even bring further
// members with it.
std::string RecordWith(const std::string& member, const std::string& value) {
    std::string r = kRecord;
    const auto at = r.find("\"" + member + "\":");
    const auto start = at + member.size() + 3;
    const auto end = r.find_first_of(",}", start);
    return r.replace(start, end - start, value);
}

TEST_F(SaveToolTest, ShowsTheReferenceFiles) {
    const ToolRun wallet = Save({"show", Reference("wallet-1500-7.dat")});
    EXPECT_EQ(wallet.code, 0);
    EXPECT_EQ(wallet.out, "{\"type\":\"GameCurrency\",\"gold\":1500,\"energy\":7}\n");
    EXPECT_EQ(wallet.err, "");

    const ToolRun roster = Save({"show", Reference("roster-10-grown.dat")});
    EXPECT_EQ(roster.code, 0);
    EXPECT_EQ(Lines(roster.out), 1u);
    EXPECT_EQ(
        roster.out.rfind(
            R"({"type":"CharacterList","capacity":16,"version":10,"characters":[{"characterName":null,"lifePoints":1000,"currentLevel":1,"maxLevel":10,"currentXP":0,"XPForNextLevel":200,)",
            0),
        0u)
        << roster.out;
    // The first character's currentXP is 0, as the prefix above shows, so this value must come
    // from a later one and proves that the output goes on past the first record.
    EXPECT_NE(roster.out.find(R"("currentXP":25,)"), std::string::npos);
}

// The values sit at the edges of what must survive: both int32 limits, an empty list, a negative
// version, a capacity far above the seven records, a name with a three-byte UTF-8 character, the
// largest float and negative zero. NaN and the infinities are written as strings because JSON has
// no numbers for them.
TEST_F(SaveToolTest, WriteThenShowGivesTheSameJson) {
    const std::string jsons[] = {
        R"({"type":"GameCurrency","gold":-2147483648,"energy":2147483647})",
        R"({"type":"CharacterList","capacity":0,"version":0,"characters":[]})",
        R"({"type":"CharacterList","capacity":300,"version":-5,"characters":[)" + kRecord + "," +
            RecordWith("characterName", "\"Zahak \xe2\x98\x85\"") + "," +
            RecordWith("currentXP", "1e-05") + "," + RecordWith("currentXP", "3.4028235e+38") +
            "," + RecordWith("currentXP", "-0.0") + "," + RecordWith("currentXP", "\"NaN\"") + "," +
            RecordWith("XPForNextLevel", "\"-Infinity\"") + "]}",
    };
    for (const std::string& json : jsons) {
        const ToolRun w = Save({"write", WriteJson(json), Path("out.dat")});
        ASSERT_EQ(w.code, 0) << w.err;
        const ToolRun s = Save({"show", Path("out.dat")});
        EXPECT_EQ(s.code, 0) << s.err;
        EXPECT_EQ(s.out, json + "\n");
    }
}

// A list that grows by doubling from 4 holds five records in a capacity of 8, and one version step
// for each added record makes 5. These are the values a list filled one by one would have, not
// simply the count.
TEST_F(SaveToolTest, LeftOutCapacityAndVersionAreThoseOfAGrownList) {
    std::string records;
    for (int i = 0; i < 5; ++i) records += (i ? "," : "") + kRecord;
    const ToolRun w =
        Save({"write", WriteJson(R"({"type":"CharacterList","characters":[)" + records + "]}"),
              Path("out.dat")});
    ASSERT_EQ(w.code, 0) << w.err;
    const CharacterList roster = DecodeCharacterList(ReadFile(Path("out.dat")));
    EXPECT_EQ(roster.capacity, 8);
    EXPECT_EQ(roster.version, 5);
    // Exact equality is meant: the text 0.1 must become the float nearest to it, the same one the
    // literal gives.
    EXPECT_EQ(roster.characterList[0].currentXP, 0.1f);
}

TEST_F(SaveToolTest, RefusesJsonThatDoesNotDescribeASaveFile) {
    // The numbers lie just past a limit: 2147483648 is one above the largest int32.
    // 3.4028235677973366e38 is halfway between the largest float and 2^128, where rounding to even
    // would give infinity, so it must be refused although it is closer to the range than 1e39. The
    // 70000 brackets must end in an ordinary message, not in an exhausted stack.
    const std::pair<const char*, std::string> cases[] = {
        {"malformed", R"({"type":"GameCurrency","gold":1,)"},
        {"not an object", "[1,2]"},
        {"unknown type", R"({"type":"Wallet","gold":1,"energy":2})"},
        {"missing member", R"({"type":"GameCurrency","gold":1})"},
        {"extra member", R"({"type":"GameCurrency","gold":1,"energy":2,"gems":3})"},
        {"string for an int", R"({"type":"GameCurrency","gold":"1","energy":2})"},
        {"fraction for an int", R"({"type":"GameCurrency","gold":1.5,"energy":2})"},
        {"int above int32", R"({"type":"GameCurrency","gold":2147483648,"energy":2})"},
        {"int below int32", R"({"type":"GameCurrency","gold":-2147483649,"energy":2})"},
        {"capacity below the count",
         R"({"type":"CharacterList","capacity":0,"characters":[)" + kRecord + "]}"},
        {"record member missing",
         R"({"type":"CharacterList","characters":[{"characterName":null}]})"},
        {"name of the wrong type",
         R"({"type":"CharacterList","characters":[)" + RecordWith("characterName", "5") + "]}"},
        {"float out of range",
         R"({"type":"CharacterList","characters":[)" + RecordWith("currentXP", "1e39") + "]}"},
        {"float at the rounding midpoint", R"({"type":"CharacterList","characters":[)" +
                                               RecordWith("currentXP", "3.4028235677973366e38") +
                                               "]}"},
        {"characters not an array", R"({"type":"CharacterList","characters":{}})"},
        {"duplicate key", R"({"type":"GameCurrency","gold":1,"energy":2,"gold":3})"},
        {"duplicate key in a record",
         R"({"type":"CharacterList","characters":[)" + RecordWith("maxHP", "1,\"maxHP\":2") + "]}"},
        {"deeply nested value", R"({"type":"GameCurrency","energy":2,"gold":)" +
                                    std::string(70000, '[') + std::string(70000, ']') + "}"},
    };
    for (const auto& [name, json] : cases) {
        const std::string in = WriteJson(json);
        const ToolRun w = Save({"write", in, Path("out.dat")});
        EXPECT_EQ(w.code, 1) << name;
        EXPECT_EQ(Lines(w.err), 1u) << name << ": " << w.err;
        // The message has to start with the input's path, so the user learns which file is at
        // fault.
        EXPECT_EQ(w.err.rfind(in + ": ", 0), 0u) << name << ": " << w.err;
        EXPECT_FALSE(FileExists(Path("out.dat"))) << name;
    }
}

TEST_F(SaveToolTest, AnUnreadableFileIsOneLineWithTheOffset) {
    const std::vector<std::uint8_t> cut = [] {
        auto b = ReadFile(Reference("roster-3.dat"));
        // The cut falls inside a class name. The name claims 112 bytes from offset 125, but 200 -
        // 125 leaves 75, and these are the numbers the message below must give.
        b.resize(200);
        return b;
    }();
    WriteFileDurably(Path("cut.dat"), std::span<const std::uint8_t>(cut));
    const ToolRun s = Save({"show", Path("cut.dat")});
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, Path("cut.dat") +
                         ": expected a class name (112 bytes), found only 75 bytes left at byte "
                         "offset 125\n");

    const ToolRun missing = Save({"show", Path("missing.dat")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(Lines(missing.err), 1u);
    EXPECT_NE(missing.err.find(Path("missing.dat")), std::string::npos);
}

TEST_F(SaveToolTest, MessagesEscapeControlCharactersAndNeverQuoteAWholeValue) {
    // An unexpected member whose name would recolour the terminal and end the line.
    const std::string in =
        WriteJson(R"({"type":"GameCurrency","gold":1,"energy":2,"\u001b[31m\nx":3})");
    // The raw string holds JSON escapes, which the parser turns into a real escape character and a
    // real newline. The message must then escape them again, and the expected text below spells
    // out those backslashes.
    const ToolRun w = Save({"write", in, Path("out.dat")});
    EXPECT_EQ(w.code, 1);
    EXPECT_NE(w.err.find("member '\\x1b[31m\\nx' is not expected"), std::string::npos) << w.err;
    EXPECT_EQ(Lines(w.err), 1u) << w.err;

    // At 100000 characters the string is below the parser's own limit on strings, so the refusal
    // comes from its type. The message must name the kind of value found and leave the value out.
    const std::string big(100000, 'x');
    const ToolRun longValue =
        Save({"write", WriteJson(R"({"type":"GameCurrency","energy":2,"gold":")" + big + "\"}"),
              Path("out.dat")});
    EXPECT_EQ(longValue.code, 1);
    EXPECT_LT(longValue.err.size(), 300u) << longValue.err.substr(0, 300);
    EXPECT_NE(longValue.err.find("must be an integer, found a string"), std::string::npos);

    // A save file whose class name holds an escape sequence.
    auto bytes = EncodeGameCurrency({1, 2});
    const std::string name = "GameCurrency";
    // Finds the class name inside the encoded bytes so that its first letter, G, can be
    // overwritten in place. The length stays the same, so the rest of the file still lines up, and
    // the iterator stays valid for the second overwrite below.
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    *at = 0x1b;
    WriteFileDurably(Path("escape.dat"), std::span<const std::uint8_t>(bytes));
    const ToolRun s = Save({"show", Path("escape.dat")});
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.err.find('\x1b'), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("\\x1bameCurrency"), std::string::npos) << s.err;

    // A NUL byte in the name neither cuts the line short nor loses the byte offset.
    *at = 0;
    WriteFileDurably(Path("nul.dat"), std::span<const std::uint8_t>(bytes));
    const ToolRun nul = Save({"show", Path("nul.dat")});
    EXPECT_EQ(nul.code, 1);
    // The closing quote and the offset come after the NUL, so finding them shows that the message
    // was not cut off there.
    EXPECT_NE(nul.err.find("\\x00ameCurrency' at byte offset "), std::string::npos) << nul.err;
    EXPECT_EQ(Lines(nul.err), 1u) << nul.err;
}

TEST_F(SaveToolTest, ShowReadsOnlyRegularFilesOfBoundedSize) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a tool that did not
    // check the file type first would hang the test here.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    WriteFileDurably(Path("huge.dat"), std::string_view(""));
    // Extends the empty file to 2 GiB without writing any data. The tool has to judge by the size,
    // as reading it whole would take that much memory.
    ASSERT_EQ(::truncate(Path("huge.dat").c_str(), 2LL << 30), 0);
    // /dev/zero has no end, so a size check alone would not stop a read of it. The same paths are
    // also given to `save write` as its JSON input, which needs the same guard.
    for (const std::string& path :
         {Path("fifo"), std::string("/dev/zero"), dir_.path(), Path("huge.dat")}) {
        const ToolRun s = Save({"show", path});
        EXPECT_EQ(s.code, 1) << path;
        EXPECT_EQ(Lines(s.err), 1u) << s.err;
        EXPECT_NE(s.err.find(path), std::string::npos) << s.err;
        const ToolRun w = Save({"write", path, Path("out.dat")});
        EXPECT_EQ(w.code, 1) << path;
    }
}

TEST_F(SaveToolTest, DeepNestingAndHugeObjectsAreRefusedWithOneLine) {
    // The nested value comes before "type", so the depth limit has to hold while parsing, before
    // the kind of document is known.
    const std::string deepArrays = R"({"gold":)" + std::string(100000, '[') +
                                   std::string(100000, ']') +
                                   R"(,"type":"GameCurrency","energy":2,"x":1,"y":2})";
    std::string deepObjects = R"({"type":"CharacterList","characters":[)";
    for (int i = 0; i < 100000; ++i) deepObjects += R"({"a":)";
    deepObjects += "1" + std::string(100000, '}') + "]}";
    std::string wide = R"({"type":"GameCurrency","gold":1,"energy":2)";
    for (int i = 0; i < 100000; ++i) wide += ",\"m" + std::to_string(i) + "\":0";
    wide += "}";
    const std::string longString = R"({"type":"GameCurrency","gold":1,"energy":2,"x":")" +
                                   std::string(kMaxRosterNameBytes + 1, 'x') + "\"}";
    // The json member is a reference, so the strings above must outlive the table; this also
    // avoids copying the large documents.
    const struct {
        const std::string& json;
        const char* message;
    } cases[] = {{deepArrays, "the document nests deeper than 16 levels"},
                 {deepObjects, "the document nests deeper than 16 levels"},
                 {wide, "an object with more than 64 members"},
                 {longString, "a string longer than 1048576 bytes"}};
    for (const auto& c : cases) ExpectRefused(c.json, c.message);
}

TEST_F(SaveToolTest, WriteRefusesAnOutputThatIsNotARegularFile) {
    const std::string in = WriteJson(R"({"type":"GameCurrency","gold":1,"energy":2})");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    WriteFileDurably(Path("target.dat"), std::string_view("kept"));
    // The link points at a regular file, yet must be refused as well: the output path itself is
    // judged, not what it leads to.
    ASSERT_EQ(::symlink(Path("target.dat").c_str(), Path("link.dat").c_str()), 0);
    std::filesystem::create_directory(Path("dir"));
    for (const std::string& out :
         {Path("fifo"), Path("link.dat"), Path("dir"), std::string("/dev/null")}) {
        // lstat describes the link itself rather than its target. The same inode and mode
        // afterwards show that the output was not replaced by a new file under the same name.
        struct stat before {};
        ASSERT_EQ(::lstat(out.c_str(), &before), 0) << out;
        const ToolRun w = Save({"write", in, out});
        EXPECT_EQ(w.code, 1) << out;
        EXPECT_EQ(Lines(w.err), 1u) << w.err;
        EXPECT_NE(w.err.find(out + ": not a regular file"), std::string::npos) << w.err;
        struct stat after {};
        ASSERT_EQ(::lstat(out.c_str(), &after), 0) << out;
        EXPECT_EQ(after.st_ino, before.st_ino) << out;
        EXPECT_EQ(after.st_mode, before.st_mode) << out;
    }
    const auto kept = ReadFile(Path("target.dat"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
    // A regular file, or none, is written as before.
    EXPECT_EQ(Save({"write", in, Path("target.dat")}).code, 0);
    EXPECT_EQ(Save({"write", in, Path("new.dat")}).code, 0);
}

// `save write` never writes a file that the game would refuse to read.
TEST_F(SaveToolTest, WriteRefusesASaveFileTheGameCouldNotRead) {
    const auto roster = [](std::size_t records, const std::string& record) {
        std::string json = R"({"type":"CharacterList","characters":[)";
        for (std::size_t i = 0; i < records; ++i) json += (i == 0 ? "" : ",") + record;
        return json + "]}";
    };
    // A record takes 94 bytes of the file; one name, shared, is written once.
    const std::string name = "\"" + std::string(64 * 1024, 'n') + "\"";
    // With a limit of 1048576, the first case makes 11155 + 10 records, which at 94 bytes come to
    // 1049510 for the records alone. The second makes 16 + 1 records with a 64 KiB name. Its file
    // stays small because the name is stored once, so the limit must count the name again for each
    // record that uses it.
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {roster(kMaxSaveFileBytes / 94 + 10, kRecord), "more than the 1048576 the game reads"},
        {roster(kMaxRosterNameBytes / (64 * 1024) + 1, RecordWith("characterName", name)),
         "names to total at most"},
    };
    for (const auto& c : cases) ExpectRefused(c.json, c.message);
    // Just within both, the file is written and reads back.
    const ToolRun fits = Save(
        {"write",
         WriteJson(roster(kMaxRosterNameBytes / (64 * 1024), RecordWith("characterName", name))),
         Path("out.dat")});
    // Sixteen names of 64 KiB total exactly 1048576 bytes, so the limit itself is still allowed.
    EXPECT_EQ(fits.code, 0) << fits.err;
    EXPECT_EQ(Save({"show", Path("out.dat")}).code, 0);
}

// A journal left by a game killed while saving would, played at the next start, put its own
// bytes over the file written: it is completed first.
TEST_F(SaveToolTest, WriteCompletesAJournalAKilledGameLeftBeforeWriting) {
    const std::string data = Path("data");
    std::filesystem::create_directory(data);
    // The journal carries complete new contents for both files, and neither file exists in the
    // folder yet.
    WriteFileDurably(data + "/saves.journal",
                     EncodeFileJournal(std::vector<FileReplacement>{
                         {data + "/Data.dat", EncodeGameCurrency({1, 1})},
                         {data + "/CharacterData1.dat", EncodeCharacterList({})},
                     }));
    const std::string in = WriteJson(R"({"type":"GameCurrency","gold":5,"energy":6})");
    ASSERT_EQ(Save({"write", in, data + "/Data.dat"}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(data + "/saves.journal"));
    // False means that there was no journal left to complete.
    EXPECT_FALSE(CompleteFileJournal(data + "/saves.journal"));
    // Gold of 5 rather than the journal's 1 shows the order: journal first, then the new wallet.
    EXPECT_EQ(DecodeGameCurrency(ReadFile(data + "/Data.dat")).gold, 5);
    // The roster could come from the journal alone, so its presence shows that the journal was
    // carried out and not merely deleted.
    EXPECT_TRUE(std::filesystem::exists(data + "/CharacterData1.dat"));
}

// Runs the executable with `args` (a shell command line) and returns its exit status; what
// it wrote to standard error goes to `err`.
int RunGame(const std::string& args, const std::string& errPath, std::string& err) {
    // std::system waits for the command to end, so the error file is complete when it is read
    // below. It returns a wait status, not an exit code, which is why the macros are needed; -1
    // stands for a game that did not exit normally, such as one ended by a signal.
    const int status = std::system((std::string(FD_EXE) + " " + args + " 2>" + errPath).c_str());
    const auto bytes = ReadFile(errPath);
    err.assign(bytes.begin(), bytes.end());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveToolTest, OneGamePerDataDirectoryAndSaveWriteWaitsForNone) {
    const std::string data = Path("data");
    std::filesystem::create_directory(data);
    WriteFileDurably(Path("quit.fds"), std::string_view("frames 1\n"));
    const std::string play = "play --headless --assets " + std::string(FD_SOURCE_DIR) +
                             " --data-dir " + data + " --script " + Path("quit.fds");
    std::string err;
    // This first run creates the wallet read below. It also shows that the command works when the
    // folder is free, so the later refusal can be put down to the lock.
    ASSERT_EQ(RunGame(play, Path("err"), err), 0) << err;
    const auto wallet = ReadFile(data + "/Data.dat");
    const std::string in = WriteJson(R"({"type":"GameCurrency","gold":1,"energy":2})");
    {
        // A game playing there holds the lock.
        auto running = DataDirectoryLock::TryTake(data, true);
        ASSERT_TRUE(running);
        EXPECT_EQ(RunGame(play, Path("err"), err), 1);
        EXPECT_EQ(err, "fightdeck: the saves in " + data +
                           " are in use by another fightdeck; close it first\n");
        // The lock is held by this same process, and the tool must be refused all the same.
        const ToolRun w = Save({"write", in, data + "/Data.dat"});
        EXPECT_EQ(w.code, 1);
        EXPECT_NE(w.err.find("are in use by a running game"), std::string::npos) << w.err;
        EXPECT_EQ(ReadFile(data + "/Data.dat"), wallet);
        // Reading needs no lock.
        EXPECT_EQ(Save({"show", data + "/Data.dat"}).code, 0);
    }
    // The lock was given up at the end of the block above, so the very same write now succeeds.
    EXPECT_EQ(Save({"write", in, data + "/Data.dat"}).code, 0);
}

TEST_F(SaveToolTest, TheGameRefusesSaveFilesItCannotPlayOnAndChangesNothing) {
    const std::string data = Path("data");
    // A directory under the roster's name is something the game can neither read nor replace as a
    // file. The wallet beside it is good, which shows that one bad file is enough to refuse both.
    std::filesystem::create_directories(data + "/CharacterData1.dat");
    WriteFileDurably(data + "/Data.dat", EncodeGameCurrency({1500, 7}));
    WriteFileDurably(Path("quit.fds"), std::string_view("frames 1\n"));
    std::string err;
    EXPECT_EQ(RunGame("play --headless --assets " + std::string(FD_SOURCE_DIR) + " --data-dir " +
                          data + " --script " + Path("quit.fds"),
                      Path("err"), err),
              1);
    EXPECT_NE(err.find("cannot play on the saves in " + data + ": " + data +
                       "/CharacterData1.dat: not a regular file"),
              std::string::npos)
        << err;
    EXPECT_EQ(DecodeGameCurrency(ReadFile(data + "/Data.dat")).gold, 1500);
    EXPECT_TRUE(std::filesystem::is_directory(data + "/CharacterData1.dat"));
    // Not even the preferences may be written: the saves have to be checked before the game
    // creates anything in the folder.
    EXPECT_FALSE(std::filesystem::exists(data + "/preferences.txt"));
}

// Output that cannot be written (a full disk) is a failure with one line, not a silent 0.
TEST_F(SaveToolTest, AnOutputThatCannotBeWrittenFails) {
    // On Linux, writes to /dev/full fail as if the disk were full. Buffered output may meet that
    // error only when it is flushed, so the exit status must be settled after the flush.
    const std::string command = std::string(FD_EXE) + " save show " +
                                Reference("wallet-1500-7.dat") + " >/dev/full 2>" + Path("err");
    for (const std::string& run :
         {command, std::string(FD_EXE) + " --help >/dev/full 2>" + Path("err")}) {
        const int status = std::system(run.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << run;
        EXPECT_EQ(WEXITSTATUS(status), 1) << run;
        const auto err = ReadFile(Path("err"));
        EXPECT_EQ(std::string(err.begin(), err.end()), "fightdeck: cannot write the output\n");
    }
}

TEST_F(SaveToolTest, WrongUsageIsExitTwo) {
    // Covers no command, too few and too many paths, a write without its output, and an unknown
    // command. The named files do not exist, but usage must be checked first, giving 2 rather than
    // 1.
    const std::vector<std::string> cases[] = {
        {}, {"show"}, {"show", "a", "b"}, {"write", "a"}, {"dump", "a"}};
    for (const auto& args : cases) {
        const ToolRun r = Save(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("usage: ", 0), 0u) << r.err;
    }
}

}  // namespace
}  // namespace fd
