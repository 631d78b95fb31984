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
    EXPECT_EQ(window.output().width(), 388);
    EXPECT_EQ(window.output().height(), 691);
    window.renderer().BeginFrame({0.1f, 0.2f, 0.3f, 1});
    window.renderer().FillRect({0, 0, 540, 960}, {1, 0, 0, 1});
    window.Present();
}

}  // namespace
// Only rows that changed go to the window, and a frame that changed nothing is not shown,
// unless the window was uncovered.
TEST(SdlWindowDisplay, PresentsOnlyWhatChanged) {
    UseDummyDrivers();
    SdlWindow::Options o = WindowOptions();
    o.size = SdlWindow::Size{540, 960};
    SdlWindow window(o);
    auto frame = [&](float barTop) {
        window.renderer().BeginFrame({0.1f, 0.2f, 0.3f, 1});
        window.renderer().FillRect({0, barTop, 1080, 100}, {1, 0, 0, 1});  // 50 output rows
        window.renderer().EndFrame();
        window.Present();
    };
    frame(200);
    EXPECT_EQ(window.presentedFrames(), 1u);
    EXPECT_EQ(window.uploadedRows(), 960u);
    frame(200);
    EXPECT_EQ(window.presentedFrames(), 1u);
    EXPECT_EQ(window.uploadedRows(), 960u);
    frame(300);  // rows 100..150 lose the bar, 150..200 gain it
    EXPECT_EQ(window.presentedFrames(), 2u);
    EXPECT_EQ(window.uploadedRows(), 960u + 100u);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = window.id();
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    window.HandleEvent(exposed);
    frame(300);
    EXPECT_EQ(window.presentedFrames(), 3u);
    EXPECT_EQ(window.uploadedRows(), 1060u);
}

}  // namespace fd::test
