// Turns SDL events into the engine's input state. `Handle` is the whole translation, from one
// event and the window's viewport to writes on an fd::Input, so tests drive it without a
// display; `Poll` drains SDL's queue into it once per frame.
//
//   mouse buttons: left = 0, right = 1, middle = 2; motion sets the mouse position
//   fingers: touches with small finger ids (the lowest free one, from 0), canvas positions,
//            deltas and the phases Began / Moved / Ended
//   key or controller button: the action the input's bindings give it (PressAction /
//   ReleaseAction), by the key's desktop name or the button's short name; window closed:
//   quitRequested()
//
// Positions are canvas pixels, origin bottom-left, y up. A finger that goes down and up within
// one frame is reported Began in that frame and Ended in the next, so no tap is lost.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "frontend/Viewport.h"
#include "platform/engine/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace fd {

class SdlWindow;

class SdlInput {
  public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Before a frame's events: ends the touches held back from the previous frame and frees
    // the finger ids of the touches that ended in it.
    void BeginFrame(Input& input);
    void Handle(const SDL_Event& event, const Viewport& viewport, Input& input);
    // BeginFrame, then every queued event to the window (resizes) and to Handle; opens
    // controllers as they are plugged in.
    void Poll(SdlWindow& window, Input& input);

    bool quitRequested() const { return quit_; }

  private:
    struct Finger {
        std::int64_t sdlId = 0;
        int id = 0;
        bool down = true;
        // After the up: BeginFrame calls until the id is free again.
        int releaseIn = 0;
        // An up held back to the next frame, and where it happened.
        bool heldEnd = false;
        Vec2 endPosition;
    };

    Finger* Find(std::int64_t sdlId);
    int Acquire(std::int64_t sdlId);
    void FingerDown(std::int64_t sdlId, Vec2 position, Input& input);
    void FingerMotion(std::int64_t sdlId, Vec2 position, Input& input);
    void FingerUp(std::int64_t sdlId, Vec2 position, Input& input);

    std::vector<Finger> fingers_;  // down, or up with the id not yet free
    std::vector<_SDL_GameController*> controllers_;
    bool quit_ = false;
};

}  // namespace fd
