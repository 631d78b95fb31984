/*
 * Feeds hand-made SDL events through SdlInput and checks what Input then reports: mouse buttons,
 * touches, keys, actions and quit requests. The fixture's Frame passes events straight to Handle
 * with a Viewport made for a chosen window size, so those tests need no window, while the last
 * test goes through SDL's queue and Poll. Positions arrive in window pixels, or as fractions of
 * the window for fingers, and come out in 1080 x 1920 canvas units with y up. Presses and the
 * start and end of a touch last one frame, so the order of Frame calls matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "FrontendTestSupport.h"
#include "frontend/SdlInput.h"
#include "frontend/SdlWindow.h"
#include "platform/scene/ActionMapFile.h"

namespace fd::test {
namespace {

// Coordinates are window pixels with y down, as SDL sends them. Callers add further fields, such
// as `which` or the window id, to the returned event.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, not pixels, and the id may be any number SDL
// chose.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Simple(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The tolerance absorbs float rounding and shortened expected values such as -1.3333 for -4/3.
void ExpectVec(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// Drives the translation as the engine does: one frame's events, then the engine's EndFrame.
class SdlInputTest : public ::testing::Test {
  protected:
    // Closing the previous frame first, instead of this one at the end, leaves this frame's
    // presses and phases in place for the expectations that follow the call.
    void Frame(std::initializer_list<SDL_Event> events, const Viewport& v) {
        input.EndFrame();
        sdl.BeginFrame(input);
        for (const SDL_Event& e : events) sdl.Handle(e, v, input);
    }
    SdlInputTest() {
        // The action tests look names up in the game's own bindings, so changing
        // data/bindings.json can break them.
        input.SetActions(ReadActionMap(FD_SOURCE_DIR "/data/bindings.json", "bindings.json"));
    }
    int Action(const char* name) const { return input.actions().Find(name); }
    Input input;
    SdlInput sdl;
};

// Two window shapes: the exact half-size fit, and a square window with bars left and right
// (scale 9/16, canvas starting at x = 236.25); a pointer over a bar reports a position
// outside the canvas.
struct WindowCase {
    int width, height;
    // A mouse pixel counts at its centre: at scale 0.5, x = 100 gives 100.5 / 0.5 = 201, and y =
    // 200 gives 1920 - 200.5 / 0.5 = 1519.
    int pressX, pressY;  // window pixels
    Vec2 press;          // expected input position (y up)
    int moveX, moveY;
    Vec2 move;
    // Fractions get no half-pixel shift: 0.75 of a 1080 window is 810, and (810 - 236.25) / 0.5625
    // = 1020.
    Vec2 fingerDown, fingerMove, fingerUp;  // normalised window coordinates
    Vec2 touchDown, touchMove, touchUp;     // expected input positions
};

const WindowCase kWindows[] = {
    {540,
     960,
     100,
     200,
     {201, 1519},
     0,
     959,
     {1, 1},
     {0.25f, 0.75f},
     {0.5f, 0.5f},
     {0.5f, 0.25f},
     {270, 480},
     {540, 960},
     {540, 1440}},
    {1080,
     1080,
     517,
     535,
     {500, 968},
     235,
     4,
     {-1.3333f, 1912},
     {0.5f, 0.5f},
     {0.75f, 0.25f},
     {0.75f, 0.75f},
     {540, 960},
     {1020, 1440},
     {1020, 480}},
};

TEST_F(SdlInputTest, MousePressMoveReleaseAtTwoWindowSizes) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        const Viewport v = Viewport::Fit(w.width, w.height);
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, w.pressX, w.pressY)}, v);
        EXPECT_TRUE(input.GetMouseButtonDown(0));
        EXPECT_TRUE(input.GetMouseButton(0));
        EXPECT_TRUE(input.AnyKeyDown());
        ExpectVec(input.MousePosition(), w.press);

        Frame({MouseMotion(w.moveX, w.moveY)}, v);
        EXPECT_FALSE(input.GetMouseButtonDown(0));
        EXPECT_TRUE(input.GetMouseButton(0));
        ExpectVec(input.MousePosition(), w.move);

        // The release happens away from the last motion, so the position checked below must come
        // from the release event itself.
        Frame({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, w.pressX, w.pressY)}, v);
        EXPECT_TRUE(input.GetMouseButtonUp(0));
        EXPECT_FALSE(input.GetMouseButton(0));
        ExpectVec(input.MousePosition(), w.press);
    }
}

TEST_F(SdlInputTest, OtherMouseButtonsMapToOneAndTwo) {
    const Viewport v = Viewport::Fit(540, 960);
    // SDL numbers the buttons left 1, middle 2, right 3, while Input uses 0 for left, 1 for right
    // and 2 for middle. The extra X1 press must not show up as the left button.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0),
           MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
           MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0)},
          v);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetMouseButtonDown(2));
}

TEST_F(SdlInputTest, TheMouseThatStandsInForAFingerIsNotASecondPointer) {
    const Viewport v = Viewport::Fit(1080, 1920);
    // SDL can send mouse events made from touches, marked with SDL_TOUCH_MOUSEID; taking them as
    // well would report one tap twice.
    SDL_Event press = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    press.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event move = MouseMotion(300, 400);
    move.motion.which = SDL_TOUCH_MOUSEID;
    Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), press, move}, v);
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    // Neither the press at (10, 20) nor the move to (300, 400) may reach the mouse position, which
    // keeps its starting value.
    ExpectVec(input.MousePosition(), {0, 0});
}

TEST_F(SdlInputTest, FingerDownMoveUpAtTwoWindowSizes) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        const Viewport v = Viewport::Fit(w.width, w.height);
        Frame({Finger(SDL_FINGERDOWN, 77, w.fingerDown.x, w.fingerDown.y)}, v);
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).fingerId, 0);
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
        EXPECT_TRUE(input.AnyKeyDown());
        ExpectVec(input.GetTouch(0).position, w.touchDown);

        Frame({}, v);
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

        Frame({Finger(SDL_FINGERMOTION, 77, w.fingerMove.x, w.fingerMove.y)}, v);
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
        ExpectVec(input.GetTouch(0).position, w.touchMove);
        ExpectVec(input.GetTouch(0).deltaPosition, w.touchMove - w.touchDown);

        Frame({Finger(SDL_FINGERUP, 77, w.fingerUp.x, w.fingerUp.y)}, v);
        // A lifted finger is still listed for the frame in which it ends, and the following frame
        // drops it. The second window size relies on this, as it expects to begin with no touches.
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
        ExpectVec(input.GetTouch(0).position, w.touchUp);
        // The delta runs from the last known position to the lift: (540, 1440) - (540, 960) = (0,
        // 480) in the first case.
        ExpectVec(input.GetTouch(0).deltaPosition, w.touchUp - w.touchMove);

        Frame({}, v);
        EXPECT_EQ(input.TouchCount(), 0);
    }
}

TEST_F(SdlInputTest, TapWithinOneFrameEndsInTheNext) {
    const Viewport v = Viewport::Fit(540, 960);
    // Reporting only the end would hide the tap from code that waits for Began, so the lift is
    // held back one frame and then reported at its own position, y = 1920 - 240 / 0.5 = 1440.
    Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.25f)}, v);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Frame({}, v);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    ExpectVec(input.GetTouch(0).position, {540, 1440});
    Frame({}, v);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTest, FingerIdsAreSmallAndFreedAfterTheEnd) {
    const Viewport v = Viewport::Fit(540, 960);
    Frame({Finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2000, 0.9f, 0.9f)}, v);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);

    // The first finger lifts and SDL reuses its id at once: the new touch may not share the
    // id of the one ending in the same frame.
    Frame({Finger(SDL_FINGERUP, 1000, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f)}, v);
    // The ending touch 0, the resting touch 1 and the new touch, which gets id 2 because 0 is
    // still in use.
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(2).fingerId, 2);
    EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);

    Frame({Finger(SDL_FINGERDOWN, 3000, 0.5f, 0.5f)}, v);  // id 0 is free again
    ASSERT_EQ(input.TouchCount(), 3);
    // New touches go to the end of the list whatever their id: the ids now run 1, 2, 0.
    EXPECT_EQ(input.GetTouch(2).fingerId, 0);

    // Motion and ups of fingers never seen down change nothing.
    Frame({Finger(SDL_FINGERMOTION, 4242, 0.2f, 0.2f), Finger(SDL_FINGERUP, 4242, 0.2f, 0.2f)}, v);
    EXPECT_EQ(input.TouchCount(), 3);
    for (const Touch& t : input.Touches()) EXPECT_EQ(t.phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, KeysAndControllerButtonsCountAsAnyKey) {
    const Viewport v = Viewport::Fit(540, 960);
    SDL_Event key = Simple(SDL_KEYDOWN);
    Frame({key}, v);
    EXPECT_TRUE(input.AnyKeyDown());
    key.key.repeat = 1;  // a held key repeating is not a new press
    Frame({key}, v);
    EXPECT_FALSE(input.AnyKeyDown());
    Frame({Simple(SDL_CONTROLLERBUTTONDOWN)}, v);
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_FALSE(sdl.quitRequested());
    Frame({Simple(SDL_QUIT)}, v);
    EXPECT_TRUE(sdl.quitRequested());
}

TEST_F(SdlInputTest, TheBoundKeysAndButtonsHoldTheirActionsUntilLetGo) {
    const Viewport v = Viewport::Fit(540, 960);
    struct Case {
        SDL_Keycode sym;
        const char* action;
    };
    for (const Case& c :
         {Case{SDLK_RIGHT, "right"}, Case{SDLK_LEFT, "left"}, Case{SDLK_z, "attack"},
          Case{SDLK_x, "special"}, Case{SDLK_SPACE, "block"}, Case{SDLK_ESCAPE, "pause"}}) {
        SDL_Event down = Simple(SDL_KEYDOWN);
        down.key.keysym.sym = c.sym;
        SDL_Event up = Simple(SDL_KEYUP);
        up.key.keysym.sym = c.sym;
        const int a = Action(c.action);
        ASSERT_NE(a, ActionMap::kNone) << c.action;
        Frame({down}, v);
        EXPECT_TRUE(input.GetActionDown(a)) << c.sym;
        EXPECT_TRUE(input.AnyKeyDown());
        // An empty frame ends the press but not the hold, which lasts until the key-up.
        Frame({}, v);
        EXPECT_FALSE(input.GetActionDown(a)) << c.sym;
        EXPECT_TRUE(input.GetAction(a)) << c.sym;
        Frame({up}, v);
        EXPECT_FALSE(input.GetAction(a)) << c.sym;
    }
    SDL_Event start = Simple(SDL_CONTROLLERBUTTONDOWN);
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    Frame({start}, v);
    EXPECT_TRUE(input.GetActionDown(Action("pause")));
    SDL_Event other = Simple(SDL_KEYDOWN);
    other.key.keysym.sym = SDLK_q;  // bound to nothing: only "any key"
    Frame({other}, v);
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_FALSE(input.GetActionDown(Action("attack")));
}

// Through SDL's own queue, with a real (dummy-driver) window.
TEST(SdlInputPoll, PollDrainsTheQueueAndFollowsResizes) {
    UseDummyDrivers();
    SdlWindow::Options o = WindowOptions();
    o.size = SdlWindow::Size{540, 960};
    SdlWindow window(o);
    Input input;
    SdlInput sdl;

    SDL_Event press = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    press.button.windowID = window.id();
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error.
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    SDL_Event quit = Simple(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    sdl.Poll(window, input);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    ExpectVec(input.MousePosition(), {201, 1519});
    EXPECT_TRUE(sdl.quitRequested());

    SDL_Event resize = Simple(SDL_WINDOWEVENT);
    resize.window.windowID = window.id();
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1080;
    resize.window.data2 = 1080;
    SDL_Event move = MouseMotion(517, 535);
    // The resize goes in before the move, so one Poll must apply the new size before it translates
    // (517, 535): with the old scale of 0.5 the result would be (1035, 849), not (500, 968).
    ASSERT_EQ(SDL_PushEvent(&resize), 1);
    ASSERT_EQ(SDL_PushEvent(&move), 1);
    input.EndFrame();
    sdl.Poll(window, input);
    EXPECT_EQ(window.output().width(), 1080);
    ExpectVec(input.MousePosition(), {500, 968});
}

}  // namespace
}  // namespace fd::test
