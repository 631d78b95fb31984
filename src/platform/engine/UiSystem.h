// Routes taps to buttons and draws the widgets; owned and run by the Engine.
#pragma once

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

  private:
    Button* HitTest(Vec2 canvasPoint) const;
    Engine& engine_;
    ObjectRef pressedObject_;
    Button* pressed_ = nullptr;
};

}  // namespace fd
