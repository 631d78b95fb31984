#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/File.h"
#include "platform/io/TestFiles.h"

namespace fd {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

TEST(FileTest, DurableWriteReplacesWholeFile) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    WriteFileDurably(path, std::string_view("first, longer content"));
    WriteFileDurably(path, std::string_view("second"));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const auto bytes = ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
}

TEST(FileTest, AFailedDurableWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    WriteText(path, "old");
    // The temporary file beside the target cannot be created, whoever runs the test.
    std::filesystem::create_directories(path + ".tmp/x");
    EXPECT_THROW(WriteFileDurably(path, std::string_view("new")), IoError);
    EXPECT_EQ(ReadText(path), "old");
}

TEST(FileTest, AFailedReplaceLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "save.dat";
    std::filesystem::create_directories(path + "/x");  // rename cannot replace it
    EXPECT_THROW(WriteFileDurably(path, std::string_view("new")), IoError);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(std::filesystem::exists(path + "/x"));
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
    EXPECT_FALSE(FileExists(dir.path()));
}

}  // namespace
}  // namespace fd
