// Routes taps to buttons and draws the widgets; owned and run by the Engine.
//
// Every pointer that is down is followed on its own. One that went down on an ordinary button
// keeps that button until it goes up: the tap counts only if it goes up on it, and the button
// shows pressed only while the pointer is over it. One that went down on a control that acts on
// press (`onPress`), or on no button at all, slides: moved onto another such control it lets go
// of the first and presses the new one; moved off, it holds nothing (a thumb rolling from one
// fight control to the next). It never slides onto an ordinary button.
#pragma once

#include <vector>

#include "platform/engine/ObjectRef.h"
#include "platform/render/Geometry.h"

namespace fd {

class Button;
class Engine;
class GameObject;
class Renderer;

class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    void ProcessPointer();
    // Draws the widgets whose `overGui` equals the one given, parents before children.
    void Draw(Renderer& renderer, bool overGui);

    // The pointer id of the mouse; fingers keep their own ids (0 and up).
    static constexpr int kMousePointer = -1;

  private:
    // A pointer that is down, and the button it holds (none: `button` null).
    struct Hold {
        int pointer = 0;
        ObjectRef object;
        Button* button = nullptr;
        // Slides onto the press controls it moves over (see above).
        bool slides = false;
        // Counted in the button's holds (an ordinary button's only while the pointer is on it).
        bool counted = false;
    };
    Button* HitTest(Vec2 canvasPoint) const;
    void Down(int pointer, Vec2 p);
    // `click` false: the pointer was cancelled, nothing is tapped.
    void Up(int pointer, Vec2 p, bool click);
    void Move(int pointer, Vec2 p);
    // Counts the hold in its button's holds, or stops counting it.
    static void Count(Hold& hold, bool on);
    void Act(Button& b);
    // Drops the holds of buttons that died or were hidden.
    void DropStale();
    Engine& engine_;
    std::vector<Hold> holds_;
    Vec2 lastMouse_{};
};

}  // namespace fd
