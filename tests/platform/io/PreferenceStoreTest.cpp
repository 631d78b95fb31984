/*
 * Checks a store of string and 32-bit integer preferences kept in a line-based text file. Most
 * round trips write through one store and read through a second one on the same path, so the
 * values compared have passed through the file. Other tests first put a damaged, locked, oversized
 * or journaled file in place, then look at what opening, reading and the first write do to it and
 * its neighbours on disk. Refused lines are checked through the global Log, which the fixture
 * clears before each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/FileJournal.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/TestFiles.h"

namespace fd {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStoreTest() {
        // Log is global state, so entries from an earlier test would upset the exact counts
        // checked below. The destructor switches echo back on without saving what it was before.
        Log::SetEcho(false);
        Log::Clear();
    }
    ~PreferenceStoreTest() override { Log::SetEcho(true); }

    TempDir dir;
    // Must stay declared after dir, because members are initialised in declaration order and this
    // path is built from it.
    std::string file = dir / PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreTest, StringsAndIntsSurviveAReopen) {
    // Keys and values that collide with the file's own syntax.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"StringDate", "05/01/2024 10:00:00"},
        {"empty", ""},
        {"a=b", "x=y=z"},
        {"back\\slash", "C:\\dir\\n"},
        {"multi\nline", "one\ntwo\r\nthree\n"},
        {"# not a comment", "s:i:"},
        {"", "empty key"},
        {"utf8", "Zähak – ★"},
    };
    // Zero and -1 are legal values that a reader could mistake for "missing", and the two limits
    // catch any loss of range in the text form.
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"MainMenuOnce", 0},
        {"minus", -1},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
    };
    {
        // The inner scope destroys the writing store before the second one opens the file.
        PreferenceStore store(file);
        for (const auto& [k, v] : strings) store.SetString(k, v);
        for (const auto& [k, v] : ints) store.SetInt(k, v);
    }
    PreferenceStore reopened(file);
    for (const auto& [k, v] : strings) {
        EXPECT_TRUE(reopened.HasKey(k)) << k;
        EXPECT_EQ(reopened.GetString(k, "fallback"), v) << k;
        // A string is not an integer.
        EXPECT_EQ(reopened.GetInt(k, 7), 7) << k;
    }
    for (const auto& [k, v] : ints) {
        EXPECT_EQ(reopened.GetInt(k, 7), v) << k;
        // The kind is part of an entry: asking for an integer as a string gives the fallback, not
        // its digits.
        EXPECT_EQ(reopened.GetString(k, "fallback"), "fallback") << k;
    }
    EXPECT_FALSE(reopened.loadedDamagedFile());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceStoreTest, FileIsPlainTextOneEntryPerLine) {
    PreferenceStore store(file);
    store.SetString("StringDate", "05/01/2024 10:00:00");
    store.SetInt("MainMenuOnce", 0);
    store.SetString("Setup", "true");
    // The store is still alive here, so each set must have reached the file before it returned.
    const std::string text = ReadText(file);
    // The entries come out ordered by key, not by time of setting: StringDate was set first and
    // stands last. The leading newline in the search text ties the first entry to the start of a
    // line.
    EXPECT_NE(text.find("\ni:MainMenuOnce=0\ns:Setup=true\ns:StringDate=05/01/2024 10:00:00\n"),
              std::string::npos)
        << text;
}

TEST_F(PreferenceStoreTest, MissingKeysGiveTheFallback) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("Setup"));
    // Without an explicit fallback the getters give an empty string and 0.
    EXPECT_EQ(store.GetString("Setup"), "");
    EXPECT_EQ(store.GetString("Setup", "no"), "no");
    EXPECT_EQ(store.GetInt("Setup"), 0);
    EXPECT_EQ(store.GetInt("Setup", -3), -3);
    // Opening and reading must not create the file; a write does that.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A key holds one value of one kind. Setting "k" as a string drops the integer 5, so GetInt falls
// back to -1 instead of finding the old value.
TEST_F(PreferenceStoreTest, SetReplacesTheKindAndDeleteRemoves) {
    PreferenceStore store(file);
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    // A fresh store reads the file again, which shows that the deletion was written and not just
    // applied in memory.
    EXPECT_FALSE(PreferenceStore(file).HasKey("k"));
}

TEST_F(PreferenceStoreTest, DeletingAMissingKeyWritesNothing) {
    PreferenceStore store(file);
    store.DeleteKey("Setup");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PreferenceStoreTest, DamagedLinesAreLoggedSkippedAndTheFileKeptAside) {
    const std::string original =
        "# written by hand\n"
        "s:Setup=true\n"
        "x:kind=unknown\n"
        "s:noequals\n"
        "s:bad=escape\\q\n"
        "s:dangling=end\\\n"
        "s:two=equal=signs\n"
        "i:notanumber=12a\n"
        "i:toolarge=2147483648\n"
        "i:empty=\n"
        "\n"
        "i:MainMenuOnce=0\r\n"
        "s:Setup=again\n";
    WriteText(file, original);
    PreferenceStore store(file);
    EXPECT_TRUE(store.loadedDamagedFile());
    EXPECT_EQ(store.GetString("Setup"), "true");
    EXPECT_EQ(store.GetInt("MainMenuOnce", 9), 0);
    for (const char* key :
         {"kind", "noequals", "bad", "dangling", "two", "notanumber", "toolarge", "empty"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    for (int line : {3, 4, 5, 6, 7, 8, 9, 10, 13}) {
        EXPECT_TRUE(Log::Contains(file + ":" + std::to_string(line) + ":")) << line;
    }
    EXPECT_TRUE(Log::Contains("the key \"Setup\" was given on an earlier line"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 9u);

    // Reading alone touches nothing; the first rewrite moves the damaged file aside.
    EXPECT_EQ(ReadText(file), original);
    // This write puts the surviving entries and the new one into a fresh file. The bad lines live
    // on in the copy set aside, so the reopened store finds no damage.
    store.SetString("StringDate", "05/01/2024 10:00:00");
    EXPECT_EQ(store.movedAsidePath(), file + ".corrupt");
    EXPECT_EQ(ReadText(file + ".corrupt"), original);
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.loadedDamagedFile());
    EXPECT_EQ(reopened.GetString("Setup"), "true");
    EXPECT_EQ(reopened.GetInt("MainMenuOnce", 9), 0);
    EXPECT_EQ(reopened.GetString("StringDate"), "05/01/2024 10:00:00");
}

// The name for the copy is chosen so that it hits no existing file: with ".corrupt" taken, the
// next one tried is ".corrupt.2".
TEST_F(PreferenceStoreTest, AnEarlierDamagedCopyIsNotOverwritten) {
    WriteText(file + ".corrupt", "older");
    WriteText(file, "garbage\n");
    PreferenceStore store(file);
    store.SetInt("MainMenuOnce", 0);
    EXPECT_EQ(ReadText(file + ".corrupt"), "older");
    EXPECT_EQ(ReadText(file + ".corrupt.2"), "garbage\n");
}

TEST_F(PreferenceStoreTest, ManyBadLinesAreSummarisedAfterTheFirstFew) {
    std::string text = "s:Setup=true\n";
    for (int i = 0; i < 100000; ++i) text += "garbage\n";
    WriteText(file, text);
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("Setup"), "true");
    EXPECT_EQ(Log::Count(LogLevel::Error), 11u);
    EXPECT_TRUE(Log::Contains(file + ":11:"));
    EXPECT_FALSE(Log::Contains(file + ":12:"));
    EXPECT_TRUE(Log::Contains("99990 more bad lines skipped (100000 in all)"));
}

TEST_F(PreferenceStoreTest, StaleTemporaryFilesAreRemovedWhenTheStoreOpens) {
    // Looks like what an interrupted write leaves behind. Its content must not be taken for
    // preferences, hence the check that Setup is absent.
    WriteText(file + ".tmp-Zz09Aa", "s:Setup=half");
    PreferenceStore store(file);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp-Zz09Aa"));
    EXPECT_FALSE(store.HasKey("Setup"));
}

// Starting empty would lose what the file holds: a file that is there and cannot be opened
// stops the store, and nothing is written.
TEST_F(PreferenceStoreTest, AFileThatCannotBeOpenedIsRefusedNotStartedOver) {
    // Reading from these would go wrong in different ways: opening a FIFO can block until a writer
    // appears, and /dev/zero has no end. The store therefore has to refuse them by file type
    // before it reads.
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_directory(file); },
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
        [&] { ASSERT_EQ(::symlink("/dev/zero", file.c_str()), 0); },
    };
    for (const auto& make : makers) {
        // Clears what the previous maker left; for a symlink this removes the link itself and not
        // its target. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(file);
        make();
        try {
            PreferenceStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(file + ": not a regular file"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(file + ".corrupt"));
    }
    std::filesystem::remove_all(file);
    WriteText(file, "s:Setup=true\n");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // The child's exit code tells the outcomes apart: 0 for a refusal with EACCES, 3 for an
    // IoError with another code, 1 if the store opened.
    EXPECT_EQ(test::ExitCodeAsAnotherUser([&] {
                  try {
                      PreferenceStore store(file);
                  } catch (const IoError& e) {
                      return e.code() == EACCES ? 0 : 3;
                  }
                  return 1;
              }),
              0);
    // Gives the owner access again, so that the content can be compared.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ReadText(file), "s:Setup=true\n");
}

TEST_F(PreferenceStoreTest, AFileOverTheLimitIsDamagedAndKeptAside) {
    std::string text = "s:Setup=true\n";
    // Keeps the valid first line and pads with '#' to one byte over the limit. Setup is still
    // absent afterwards, so an oversized file is dropped whole instead of being read up to the
    // limit.
    text.resize(PreferenceStore::kMaxFileBytes + 1, '#');
    WriteText(file, text);
    PreferenceStore store(file);
    EXPECT_TRUE(store.loadedDamagedFile());
    EXPECT_FALSE(store.HasKey("Setup"));
    store.SetString("StringDate", "x");
    EXPECT_EQ(ReadText(file + ".corrupt"), text);
    // Nor is a file written that could not be read back.
    EXPECT_THROW(store.SetString("big", std::string(PreferenceStore::kMaxFileBytes, 'b')), IoError);
    EXPECT_FALSE(store.HasKey("big"));
}

// A journal a killed or failed save left may hold a newer preferences file: it is played
// before the store reads the file, and before any write of the store, which then applies to
// what the journal wrote. Played later, it would undo the write.
TEST_F(PreferenceStoreTest, APendingJournalIsCompletedBeforeReadingAndBeforeEveryWrite) {
    const std::string journal = dir / kSaveJournalFileName;
    // Leaves a journal that replaces two files. The second one, Data.dat, lets the test see that
    // the whole journal is played and not just the part about preferences.
    const auto leaveJournal = [&](const std::string& preferences) {
        const std::string_view text(preferences);
        WriteFileDurably(journal, EncodeFileJournal(std::vector<FileReplacement>{
                                      {file, {text.begin(), text.end()}},
                                      {dir / "Data.dat", {1, 2, 3}},
                                  }));
    };
    WriteText(file, "s:A=old\n");
    leaveJournal("s:A=journal\n");
    PreferenceStore store = PreferenceStore::InDirectory(dir.path());
    EXPECT_EQ(store.GetString("A"), "journal");
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(ReadFile(dir / "Data.dat"), (std::vector<std::uint8_t>{1, 2, 3}));

    // The open store still holds "journal" for A in memory. SetString has to play this new journal
    // and reread the file before adding B, or its rewrite would put the stale A back.
    leaveJournal("s:A=later\n");
    store.SetString("B", "x");
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(store.GetString("A"), "later");
    EXPECT_EQ(PreferenceStore(file).GetString("A"), "later");
    EXPECT_EQ(PreferenceStore(file).GetString("B"), "x");
}

TEST_F(PreferenceStoreTest, AFailedWriteThrowsAndKeepsFileAndEntries) {
    {
        PreferenceStore store(file);
        store.SetString("Setup", "true");
    }
    const std::string before = ReadText(file);
    PreferenceStore store(file);
    {
        // Four bytes are too few for any of the rewrites below, DeleteKey's included. The block
        // ends the limit before the checks that follow.
        const test::FileSizeLimit full(4);
        EXPECT_THROW(store.SetString("Setup", "false"), IoError);
        EXPECT_THROW(store.SetInt("MainMenuOnce", 0), IoError);
        EXPECT_THROW(store.DeleteKey("Setup"), IoError);
    }
    EXPECT_EQ(ReadText(file), before);
    // The entries in memory must match the unchanged file, so a change whose write failed must not
    // show in the store.
    EXPECT_EQ(store.GetString("Setup"), "true");
    EXPECT_FALSE(store.HasKey("MainMenuOnce"));
}

TEST_F(PreferenceStoreTest, AStoreInsideAFileCannotBeWritten) {
    WriteText(dir / "plain", "not a directory");
    // A path that runs through a regular file cannot exist, and the constructor accepts that as an
    // empty store. The error comes with the first write.
    PreferenceStore store(dir / "plain/preferences.txt");
    EXPECT_THROW(store.SetString("Setup", "true"), IoError);
    EXPECT_FALSE(store.HasKey("Setup"));
    EXPECT_EQ(ReadText(dir / "plain"), "not a directory");
}

}  // namespace
}  // namespace fd
