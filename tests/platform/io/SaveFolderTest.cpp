/*
 * Checks two guards on a data directory: a lock that one holder has at a time, and a check that
 * the save files present are regular files that can be opened. Each test sets up real files,
 * links, pipes or processes in a temporary directory and looks at the lock result or the IoError.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/io/SaveFolder.h"
#include "platform/io/TestFiles.h"
#include "support/TempDir.h"

namespace fd {
namespace {

constexpr const char* kNames[] = {"Data.dat", "CharacterData1.dat", "preferences.txt",
                                  "saves.journal"};

TEST(SaveFolderTest, OneLockPerDataDirectoryUntilItsHolderLetsGo) {
    test::TempDir dir;
    // The save tool finds no lock file where no game has played: nothing to wait for.
    EXPECT_TRUE(DataDirectoryLock::TryTake(dir.path(), false));
    // With false as the second argument TryTake succeeds without creating the lock file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/fightdeck.lock"));
    {
        auto game = DataDirectoryLock::TryTake(dir.path(), true);
        ASSERT_TRUE(game);
        EXPECT_FALSE(DataDirectoryLock::TryTake(dir.path(), true));
        EXPECT_FALSE(DataDirectoryLock::TryTake(dir.path(), false));
        // Held across a fork's child too: a second process is refused.
        const pid_t child = ::fork();
        // The child leaves through _exit, which skips destructors and the test framework's exit
        // work. It reports 1 if it got the lock and 0 if it was refused.
        if (child == 0) _exit(DataDirectoryLock::TryTake(dir.path(), true) ? 1 : 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The block's end destroyed the holder, so the lock can be taken again although its file may
    // still exist.
    EXPECT_TRUE(DataDirectoryLock::TryTake(dir.path(), true));
}

TEST(SaveFolderTest, SaveFilesThatAreNotRegularFilesAreRefusedByName) {
    test::TempDir dir;
    EXPECT_NO_THROW(CheckSaveFiles(dir.path(), kNames));  // none yet: a first run
    std::filesystem::create_directory(dir.path() + "/CharacterData1.dat");
    ASSERT_EQ(::mkfifo((dir.path() + "/Data.dat").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", (dir.path() + "/preferences.txt").c_str()), 0);
    // A link to a regular file too: the first save would replace the link, not what it names.
    { std::ofstream(dir.path() + "/elsewhere") << "x"; }
    ASSERT_EQ(::symlink("elsewhere", (dir.path() + "/saves.journal").c_str()), 0);
    for (const char* name : kNames) {
        // Checks one name per call, since a call with the full list would stop at the first bad
        // file and leave the others untested.
        const char* one[] = {name};
        try {
            CheckSaveFiles(dir.path(), one);
            ADD_FAILURE() << name << " passed";
        } catch (const IoError& e) {
            const std::string what = e.what();
            // Position 0 means that the message begins with the full path of the file.
            EXPECT_EQ(what.find(dir.path() + "/" + name + ": "), 0u) << what;
            EXPECT_NE(what.find("not a regular file"), std::string::npos) << what;
        }
    }
}

TEST(SaveFolderTest, ASaveFileThatCannotBeOpenedIsRefusedNotTakenForMissing) {
    test::TempDir dir;
    const std::string wallet = dir.path() + "/Data.dat";
    { std::ofstream(wallet) << "x"; }
    ASSERT_EQ(::chmod(wallet.c_str(), 0), 0);
    // Exit code 0 stands for a refusal with EACCES, 3 for another IoError, and 1 for a file that
    // passed, for instance because it was taken for missing.
    EXPECT_EQ(test::ExitCodeAsAnotherUser([&] {
                  try {
                      CheckSaveFiles(dir.path(), kNames);
                  } catch (const IoError& e) {
                      return e.code() == EACCES ? 0 : 3;
                  }
                  return 1;
              }),
              0);
}

}  // namespace
}  // namespace fd
