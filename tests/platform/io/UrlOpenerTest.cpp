/*
 * Checks which addresses may be opened and how the two openers treat them. The recording opener
 * keeps accepted addresses in memory, while the desktop opener starts a program, here a script
 * written by the test. Refusals and failed starts show up both as a false result and in the global
 * Log, which the fixture clears first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/io/DesktopUrlOpener.h"
#include "platform/io/RecordingUrlOpener.h"
#include "platform/io/TestFiles.h"
#include "platform/io/UrlOpener.h"

namespace fd {
namespace {

using test::ReadText;
using test::TempDir;

class UrlOpenerTest : public ::testing::Test {
  protected:
    UrlOpenerTest() {
        Log::SetEcho(false);
        Log::Clear();
    }
    ~UrlOpenerTest() override { Log::SetEcho(true); }
};

TEST_F(UrlOpenerTest, OnlySecureAddressesAreOpenable) {
    // The scheme matches in either case, and shell characters are allowed because no shell is
    // meant to see the address. A host is required, and spaces, control characters and DEL are
    // refused anywhere.
    for (const char* ok : {"https://store.example/store/apps/details?id=com.example.game",
                           "HTTPS://host", "https://host:8443/a#frag", "https://a/$(x);b&c|d"}) {
        EXPECT_TRUE(UrlOpener::IsOpenable(ok)) << ok;
    }
    for (const char* bad :
         {"", "https://", "http://host/", "file:///etc/passwd", "javascript:x", "https:///path",
          "https://?id=1", "https://host/a b", "https://host/\nx", "https://host/\x7f",
          " https://host", "--help https://host", "ftp://host"}) {
        EXPECT_FALSE(UrlOpener::IsOpenable(bad)) << bad;
    }
}

TEST_F(UrlOpenerTest, RecordingOpenerKeepsAcceptedAddressesAndLogsRefusals) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://store.example/store/apps/details?id=game"));
    EXPECT_FALSE(opener.Open("http://store.example/"));
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0], "https://store.example/store/apps/details?id=game");
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains("http://store.example/"));
}

// The desktop opener runs the program with the address as its only argument; a fake opener
// writes what it was given so the test can see that no shell took the address apart.
TEST_F(UrlOpenerTest, DesktopOpenerPassesTheAddressAsOneArgument) {
    TempDir dir;
    const std::string script = dir / "fake-open";
    const std::string out = dir / "args";
    // The script writes to a ".part" file and then renames it, so once the output name exists its
    // content is complete.
    test::WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".part'\nmv '" +
                                out + ".part' '" + out + "'\n");
    ::chmod(script.c_str(), 0700);
    // If a shell expanded this, touch would create "pwned". ${IFS} stands in for the space, which
    // IsOpenable would refuse.
    const std::string url =
        "https://host/a?x=$(touch${IFS}" + dir.path() + "/pwned);y=`id`&z='q'\"w\"";
    DesktopUrlOpener opener(script);
    ASSERT_TRUE(opener.Open(url));
    // The opener runs detached; wait for it to finish writing.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The first line is the script's argument count, the second its first argument unchanged.
    EXPECT_EQ(ReadText(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(UrlOpenerTest, DesktopOpenerReportsAProgramThatCannotStart) {
    TempDir dir;
    // The directory is new and empty, so the program does not exist. Open must report this itself
    // through its result, even though the program would run detached.
    DesktopUrlOpener opener(dir / "no-such-opener");
    EXPECT_FALSE(opener.Open("https://host/"));
    EXPECT_TRUE(Log::Contains("no-such-opener"));
}

}  // namespace
}  // namespace fd
