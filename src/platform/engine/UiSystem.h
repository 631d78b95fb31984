// Routes taps to buttons and draws the widgets; owned and run by the Engine.
#pragma once

#include <vector>

#include "platform/engine/ObjectRef.h"

namespace fd {

class Button;
class Engine;
class GameObject;
class Renderer;
struct Vec2;

class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    void ProcessPointer();
    // Draws the widgets whose `overGui` equals the one given, parents before children.
    void Draw(Renderer& renderer, bool overGui);

    // The pointer id of the mouse; fingers keep their own ids (0 and up).
    static constexpr int kMousePointer = -1;

  private:
    // A button held down by one pointer.
    struct Hold {
        int pointer = 0;
        ObjectRef object;
        Button* button = nullptr;
    };
    Button* HitTest(Vec2 canvasPoint) const;
    void Down(int pointer, Vec2 p);
    // `click` false: the pointer was cancelled, nothing is tapped.
    void Up(int pointer, Vec2 p, bool click);
    void Act(Button& b);
    // Drops the holds of buttons that died or were hidden.
    void DropStale();
    Engine& engine_;
    std::vector<Hold> holds_;
};

}  // namespace fd
