#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "frontend/SdlWindow.h"

// Rectangles compare by value (where the standard containers look: beside SDL_Rect).
inline bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

namespace fd::test {
namespace {

// A pixel's value in any surface of 2 or 4 bytes a pixel.
Uint32 PixelAt(const SDL_Surface& s, int x, int y) {
    const auto* p =
        static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * s.format->BytesPerPixel;
    if (s.format->BytesPerPixel == 2) {
        Uint16 v = 0;
        std::memcpy(&v, p, 2);
        return v;
    }
    Uint32 v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// The window's surface shows `frame` where they overlap: every pixel has the colour SDL's own
// conversion of the frame into the window's format gives (its unused bits aside).
void ExpectShows(SDL_Surface& frame, const SDL_Surface& window) {
    SDL_Surface* want = SDL_ConvertSurfaceFormat(&frame, window.format->format, 0);
    ASSERT_NE(want, nullptr) << SDL_GetError();
    int wrong = 0;
    for (int y = 0; y < std::min(frame.h, window.h); ++y) {
        for (int x = 0; x < std::min(frame.w, window.w); ++x) {
            Uint8 r1, g1, b1, r2, g2, b2;
            SDL_GetRGB(PixelAt(*want, x, y), want->format, &r1, &g1, &b1);
            SDL_GetRGB(PixelAt(window, x, y), window.format, &r2, &g2, &b2);
            if (r1 != r2 || g1 != g2 || b1 != b2) ++wrong;
        }
    }
    SDL_FreeSurface(want);
    EXPECT_EQ(wrong, 0) << SDL_GetPixelFormatName(window.format->format);
}

std::vector<SDL_Rect> Rects(std::vector<std::array<int, 2>> rows, int width) {
    std::vector<SDL_Rect> rects;
    for (const auto& r : rows) rects.push_back(SDL_Rect{0, r[0], width, r[1] - r[0]});
    return rects;
}

// The frame goes into the window's surface in every format a window may have: 32-bit ones
// written directly, in the same pass as the comparison, and only rows that changed reported;
// any other converted by SDL, every row given reported.
TEST(SdlWindowShowRows, PutsTheFrameIntoEveryWindowFormat) {
    struct Case {
        Uint32 format;
        bool direct;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_XRGB8888, true}, {SDL_PIXELFORMAT_ARGB8888, true},
        {SDL_PIXELFORMAT_XBGR8888, true}, {SDL_PIXELFORMAT_ABGR8888, true},
        {SDL_PIXELFORMAT_RGB565, false},  {SDL_PIXELFORMAT_RGBA8888, false},
    };
    constexpr int kWidth = 13, kHeight = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        SDL_Surface* frame =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        // Wider than the frame (another pitch; the columns beyond it stay as they are) and
        // holding something else to begin with.
        SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, kWidth + 3, kHeight, 32, c.format);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(window, nullptr);
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 9, 99, 199));
        auto* px = static_cast<std::uint8_t*>(frame->pixels);
        for (int i = 0; i < frame->pitch * kHeight; ++i) px[i] = static_cast<std::uint8_t>(i * 7);
        const auto at = [&](int x, int y) { return px + y * frame->pitch + x * 4; };

        std::vector<SDL_Rect> changed;
        const FrameRecorder::Rows all{0, kHeight};
        EXPECT_EQ(SdlWindow::ShowRows(*frame, *window, {&all, 1}, true, changed), kHeight);
        EXPECT_EQ(changed, Rects({{0, kHeight}}, kWidth));
        ExpectShows(*frame, *window);

        // Rows 2, 3 and 6 change (red, blue and green each); rows 1 to 7 are given.
        at(4, 2)[0] ^= 0xF0;
        at(0, 3)[2] ^= 0xF0;
        at(kWidth - 1, 6)[1] ^= 0xF0;
        const FrameRecorder::Rows some{1, 8};
        changed.clear();
        EXPECT_EQ(SdlWindow::ShowRows(*frame, *window, {&some, 1}, false, changed),
                  c.direct ? 3 : 7);
        EXPECT_EQ(changed, c.direct ? Rects({{2, 4}, {6, 7}}, kWidth) : Rects({{1, 8}}, kWidth));
        ExpectShows(*frame, *window);

        // Nothing changed; rows beyond the frame are left out.
        const FrameRecorder::Rows beyond[] = {{-5, 2}, {kHeight - 1, kHeight + 40}};
        changed.clear();
        EXPECT_EQ(SdlWindow::ShowRows(*frame, *window, beyond, false, changed), c.direct ? 0 : 3);
        ExpectShows(*frame, *window);

        // A whole frame goes whole even into a surface that holds it already (a new window
        // shows nothing until its rows are sent).
        changed.clear();
        EXPECT_EQ(SdlWindow::ShowRows(*frame, *window, {&all, 1}, true, changed), kHeight);
        EXPECT_EQ(changed, Rects({{0, kHeight}}, kWidth));
        SDL_FreeSurface(frame);
        SDL_FreeSurface(window);
    }
}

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
        ExpectShows(*window.output().surface(),
                    *SDL_GetWindowSurface(SDL_GetWindowFromID(window.id())));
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
