// The save tool and headless play never load the window, audio or display libraries; the
// front-end module comes in only when a picture is drawn (or a window opens).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "FrontEnd.h"
#include "platform/io/File.h"
#include "support/TempDir.h"

namespace fd {
namespace {

// The libraries the dynamic loader reports loading for one run of the executable.
std::string LoadedLibraries(const test::TempDir& dir, const std::string& args) {
    const std::string log = dir.path() + "/ld.txt";
    const std::string command =
        "LD_DEBUG=libs " + std::string(FD_EXE) + " " + args + " >/dev/null 2>" + log;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const auto bytes = ReadFile(log);
    std::string loaded;
    const std::string text(bytes.begin(), bytes.end());
    for (std::size_t at = text.find("calling init: "); at != std::string::npos;
         at = text.find("calling init: ", at + 1)) {
        loaded += text.substr(at + 14, text.find('\n', at) - at - 14) + "\n";
    }
    return loaded;
}

bool LoadsDesktopLibraries(const std::string& loaded) {
    for (const char* name : {"libSDL2", "libasound", "libpulse", "libX11", "libwayland", "libGL"}) {
        if (loaded.find(name) != std::string::npos) return true;
    }
    return false;
}

TEST(FrontEndTest, SaveToolAndHeadlessPlayLoadNoDesktopLibraries) {
    test::TempDir dir;
    const std::string script = dir.path() + "/frames.fds";
    WriteFileDurably(script, std::string_view("frames 3\n"));
    const std::string play = "play --headless --data-dir " + dir.path() + "/saves --script ";

    const std::string save =
        LoadedLibraries(dir, "save show " FD_SOURCE_DIR "/tests/data/nrbf/wallet-1500-7.dat");
    ASSERT_NE(save.find("libc.so"), std::string::npos) << "the loader said nothing: " << save;
    EXPECT_FALSE(LoadsDesktopLibraries(save)) << save;

    const std::string headless = LoadedLibraries(dir, play + script);
    EXPECT_FALSE(LoadsDesktopLibraries(headless)) << headless;

    // A screenshot needs the renderer: the module and SDL come in then, and only then.
    WriteFileDurably(script, "frames 3\nscreenshot " + dir.path() + "/shot.png\n");
    const std::string pictures = LoadedLibraries(dir, play + script);
    EXPECT_NE(pictures.find("fightdeck_frontend.so"), std::string::npos) << pictures;
    EXPECT_NE(pictures.find("libSDL2"), std::string::npos) << pictures;
    EXPECT_TRUE(FileExists(dir.path() + "/shot.png"));
}

}  // namespace
}  // namespace fd
