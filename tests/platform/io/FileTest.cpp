/*
 * Tests reading, durable writing and the clean-up helpers against real files in a temporary
 * directory made per test. Failing writes must throw IoError, and several cases then check that
 * the directory holds what it held before. Names lists the directory, which exposes a leftover
 * temporary file that reading the target alone would not show.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/File.h"
#include "platform/io/TestFiles.h"

namespace fd {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// Sorted because directory_iterator gives entries in no specified order, and callers compare the
// whole list.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileTest, DurableWriteReplacesWholeFile) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    WriteFileDurably(path, std::string_view("first, longer content"));
    // Shorter than the first content, so a tail left by writing over the old bytes would show.
    WriteFileDurably(path, std::string_view("second"));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"save.dat"});
    const auto bytes = ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
}

// The listener copies finished saves elsewhere (the browser's storage): it must see the new
// file in place, and hear nothing of a write that failed.
std::vector<std::string> heard;
// Reads the file back inside the callback, so an entry ending in "save.dat=first" shows that the
// new content was already readable under its final name.
void Hear(const std::string& path) {
    heard.push_back(path + "=" + ReadText(path));
}

TEST(FileTest, TheDurableChangeListenerHearsOfEachReplacedFileOnceItIsInPlace) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    heard.clear();
    SetDurableChangeListener(Hear);
    WriteFileDurably(path, std::string_view("first"));
    // A directory with something in it cannot be replaced by a rename, so this write fails and
    // must leave no entry in heard.
    std::filesystem::create_directories(dir / "blocked/x");
    EXPECT_THROW(WriteFileDurably(dir / "blocked", std::string_view("no")), IoError);
    WriteFileDurably(path, std::string_view("second"));
    SetDurableChangeListener(nullptr);
    WriteFileDurably(path, std::string_view("unheard"));
    EXPECT_EQ(heard, (std::vector<std::string>{path + "=first", path + "=second"}));
}

TEST(FileTest, AFailedDurableWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    WriteText(path, "old");
    {
        // The limit is smaller than the three bytes of "new", so writing the content fails. The
        // block ends the limit before the checks that follow.
        const test::FileSizeLimit full(2);
        EXPECT_THROW(WriteFileDurably(path, std::string_view("new")), IoError);
    }
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"save.dat"});
}

// Here the content can be written and the failure comes at the rename, a later point than in the
// previous test, when a finished temporary file has to be removed.
TEST(FileTest, AFailedReplaceLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    std::filesystem::create_directories(path + "/x");  // rename cannot replace it
    EXPECT_THROW(WriteFileDurably(path, std::string_view("new")), IoError);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"save.dat"});
    EXPECT_TRUE(std::filesystem::exists(path + "/x"));
}

TEST(FileTest, LinksPlantedBesideTheTargetAreNotFollowed) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    const std::string victim = dir / "victim";
    WriteText(victim, "precious");
    // Where older versions put their temporary file, and where a guess at the new name would.
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp-AAAAAA").c_str()), 0);
    // Following either link would put "saved" into victim, so its unchanged text is the proof.
    WriteFileDurably(path, std::string_view("saved"));
    EXPECT_EQ(ReadText(path), "saved");
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp"));
}

TEST(FileTest, WritingBelowARegularFileFails) {
    TempDir dir;
    WriteText(dir / "plain", "keep");
    EXPECT_THROW(WriteFileDurably(dir / "plain/save.dat", std::string_view("x")), IoError);
    EXPECT_EQ(ReadText(dir / "plain"), "keep");
}

TEST(FileTest, ReadingAMissingFileNamesIt) {
    TempDir dir;
    try {
        ReadFile(dir / "missing.dat");
        FAIL();
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos);
    }
    EXPECT_FALSE(FileExists(dir / "missing.dat"));
    // A directory does not count as a file, even though the path exists.
    EXPECT_FALSE(FileExists(dir.path()));
}

TEST(FileTest, ReadRegularFileRefusesWhatIsNotARegularFileOfBoundedSize) {
    TempDir dir;
    WriteText(dir / "small", "12345");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Sparse: two gigabytes that take no room and would take seconds to read.
    ASSERT_EQ(::truncate((WriteText(dir / "huge", ""), dir / "huge").c_str(), 2LL << 30), 0);
    // The limit is inclusive: five bytes pass with a limit of 5, and the same file is refused
    // below with 4.
    EXPECT_EQ(ReadRegularFile(dir / "small", 5).size(), 5u);
    const std::pair<std::string, std::string> refused[] = {
        {dir / "small", "more than the 4"},  {dir / "fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"}, {dir.path(), "not a regular file"},
        {dir / "huge", "2147483648 bytes"},  {dir / "missing", "cannot open"},
    };
    // The message must hold both the reason and the path. For the huge file it quotes the size,
    // 2LL << 30 = 2147483648.
    for (const auto& [path, why] : refused) {
        try {
            ReadRegularFile(path, 4);
            ADD_FAILURE() << path;
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(FileTest, StaleTemporaryFilesOfTheTargetAreRemovedAndNothingElse) {
    TempDir dir;
    const std::string path = dir / "Data.dat";
    for (const char* name : {"Data.dat.tmp", "Data.dat.tmp-x9Q2bZ", "Data.dat.tmp-ABCDEF"}) {
        WriteText(dir / name, "stale");
    }
    // The names removed end in .tmp, or in .tmp- and six letters or digits. These miss that form:
    // the target itself, an empty suffix, seven characters, an underscore, and two names that
    // belong to other files.
    const std::vector<std::string> kept = {"Data.dat",
                                           "Data.dat.tmp-",
                                           "Data.dat.tmp-ABCDEFG",
                                           "Data.dat.tmp-AB_DEF",
                                           "Other.dat.tmp-ABCDEF",
                                           "notes.tmp"};
    for (const std::string& name : kept) WriteText(dir / name, "mine");
    std::filesystem::create_directory(dir / "Data.dat.tmp-QWERTY");  // not a file: kept
    EXPECT_EQ(RemoveStaleTemporaryFiles(path), 3);
    std::vector<std::string> expected = kept;
    expected.push_back("Data.dat.tmp-QWERTY");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir), expected);
    // A missing directory counts as nothing to remove, not as an error.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir / "missing/Data.dat"), 0);
}

TEST(FileTest, MoveAsideKeepsTheFileWholeUnderAFreeName) {
    TempDir dir;
    const std::string path = dir / "Data.dat";
    WriteText(path + ".corrupt", "older");
    WriteText(path, "damaged");
    // The plain .corrupt name is taken, so the file goes to .corrupt.2 and the older one stays
    // untouched.
    EXPECT_EQ(MoveAside(path), path + ".corrupt.2");
    EXPECT_EQ(ReadText(path + ".corrupt"), "older");
    EXPECT_EQ(ReadText(path + ".corrupt.2"), "damaged");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_THROW(MoveAside(path), IoError);
}

}  // namespace
}  // namespace fd
