// A headless engine with a swipe control on it, and pointer input given in the swipe
// control's GUI space (origin top-left, y down) as a player's mouse or finger would give it.
#pragma once

#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"
#include "widgets/SwipeControl.h"

namespace fd::test {

class WidgetsFixture : public EngineFixture {
  protected:
    // Engine input is in screen pixels with y up; `gui` is a point of the GUI screen.
    static Vec2 Screen(Vec2 gui) { return {gui.x, kCanvasHeight - gui.y}; }

    Input& input() { return engine.input(); }

    void Press(Vec2 gui) {
        input().SetMousePosition(Screen(gui));
        input().PressMouse(0);
        Step();
    }
    void MoveTo(Vec2 gui, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            input().SetMousePosition(Screen(gui));
            Step();
        }
    }
    void ReleaseAt(Vec2 gui) {
        input().SetMousePosition(Screen(gui));
        input().ReleaseMouse(0);
        Step();
    }
    void Finger(int id, Vec2 gui, TouchPhase phase) {
        input().SetTouches({Touch{id, Screen(gui), {}, phase}});
        Step();
    }
};

// A swipe control of five pages, 128 units wide each (so one unit is an exact 1/128 page),
// active on (0, 0, 640, 300), set up at `page`.
class SwipeFixture : public WidgetsFixture {
  protected:
    static constexpr float kPartWidth = 128.0f;

    SwipeFixture() {
        swipe = &engine.CreateObject("Strip").AddBehaviour<SwipeControl>();
        swipe->skipAutoSetup = true;
        swipe->partWidth = kPartWidth;
        swipe->maxValue = 4;
        swipe->mouseRect = {0.0f, 0.0f, 640.0f, 300.0f};
        SetUpAt(0);
    }

    // Position and target page both at `page`.
    void SetUpAt(int page) {
        swipe->currentValue = page;
        swipe->startValue = page;
        swipe->Setup();
    }

    SwipeControl* swipe = nullptr;
};

}  // namespace fd::test
