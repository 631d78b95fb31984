#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "FrontendTestSupport.h"
#include "frontend/SdlWindow.h"

namespace fd::test {
namespace {

TEST(SdlWindowSize, ParsesWidthByHeight) {
    EXPECT_EQ(SdlWindow::ParseSize("540x960"), (SdlWindow::Size{540, 960}));
    EXPECT_EQ(SdlWindow::ParseSize("1080X1920"), (SdlWindow::Size{1080, 1920}));
    for (const char* bad : {"", "540", "x960", "540x", "540x960x2", "-540x960", "0x960",
                            "540 x 960", "540x99999", "abcxdef", "99999999999x10"}) {
        try {
            SdlWindow::ParseSize(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST(SdlWindowSize, FitsTheDesktopAtNineBySixteen) {
    EXPECT_EQ(SdlWindow::FitToDesktop(1920, 1080), (SdlWindow::Size{546, 972}));
    EXPECT_EQ(SdlWindow::FitToDesktop(400, 2000), (SdlWindow::Size{360, 640}));  // width-bound
    EXPECT_EQ(SdlWindow::FitToDesktop(0, 0), (SdlWindow::Size{90, 160}));
}

TEST(SdlWindowDisplay, NoDisplayIsAClearError) {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    try {
        SdlWindow window(WindowOptions());
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no display available"), std::string::npos)
            << e.what();
    }
    UseDummyDrivers();
}

// With no display SDL would quietly pick a driver that shows nothing; that counts as no display.
TEST(SdlWindowDisplay, AnInvisibleFallbackDriverCountsAsNoDisplay) {
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto display = saved("DISPLAY"), wayland = saved("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    bool opened = false;
    std::string error;
    try {
        SdlWindow window(WindowOptions());
        opened = true;
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    if (display) setenv("DISPLAY", display->c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    UseDummyDrivers();
    if (opened) GTEST_SKIP() << "this machine has a video driver that needs no display server";
    EXPECT_NE(error.find("no display available"), std::string::npos) << error;
}

TEST(SdlWindowDisplay, OpensFitsTheDesktopAndPresents) {
    UseDummyDrivers();
    SdlWindow window(WindowOptions());  // the dummy display is 1024 x 768
    EXPECT_EQ(window.renderer().width(), 388);
    EXPECT_EQ(window.renderer().height(), 691);
    window.renderer().BeginFrame({0.1f, 0.2f, 0.3f, 1});
    window.renderer().FillRect({0, 0, 540, 960}, {1, 0, 0, 1});
    window.Present();
}

}  // namespace
}  // namespace fd::test
