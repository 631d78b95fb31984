/*
 * Feeds SDL's queued events into the engine's Input, one batch per Poll. Poll first settles the
 * touches left over from the previous frame, then gives each event to the window and after it to
 * Handle, which writes the mouse, touch and action state. The finger list lives across frames and
 * ties SDL's finger ids to the small ids the game sees; an entry outlasts its finger's up until
 * its id may be used again.
 */
#include "frontend/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "frontend/SdlWindow.h"

namespace fd {

namespace {

// Returns -1 for other buttons, which Handle drops after it has updated the mouse position.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Applies `change` to the touch with finger id `id`, if the input holds one.
template <typename F>
bool UpdateTouch(Input& input, int id, F change) {
    // Edits a copy and sets it back only on a match. `change` runs before the return, so callers
    // may capture locals by reference.
    std::vector<Touch> touches = input.Touches();
    const auto it = std::find_if(touches.begin(), touches.end(),
                                 [id](const Touch& t) { return t.fingerId == id; });
    if (it == touches.end()) return false;
    change(*it);
    input.SetTouches(touches);
    return true;
}

}  // namespace

SdlInput::~SdlInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// The pointer goes into fingers_, so it is valid only until an entry is added or erased.
SdlInput::Finger* SdlInput::Find(std::int64_t sdlId) {
    // SDL may reuse the id of a finger that went up, so only fingers still down match.
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [sdlId](const Finger& f) { return f.down && f.sdlId == sdlId; });
    return it == fingers_.end() ? nullptr : &*it;
}

// Entries already up still count as taken: with ids 0 and 2 in the list the new finger gets 1. The
// caller checks Find first, or one finger would get two entries.
int SdlInput::Acquire(std::int64_t sdlId) {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.id == id; })) {
        ++id;
    }
    Finger f;
    f.sdlId = sdlId;
    f.id = id;
    fingers_.push_back(f);
    return id;
}

// A plain up has releaseIn 1 and is freed by the next call. A tap within one frame has 2: the next
// call reports it Ended and leaves 1, the call after that frees the id.
void SdlInput::BeginFrame(Input& input) {
    for (Finger& f : fingers_) {
        if (f.down) continue;
        if (f.heldEnd) {
            f.heldEnd = false;
            UpdateTouch(input, f.id, [&](Touch& t) {
                // Set, not added to, so movement already reported with Began is not counted again.
                t.deltaPosition = f.endPosition - t.position;
                t.position = f.endPosition;
                t.phase = TouchPhase::Ended;
            });
        }
        --f.releaseIn;
    }
    // A finger still down also has releaseIn 0, so the test of `down` is what keeps it.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down && f.releaseIn <= 0; });
}

void SdlInput::FingerDown(std::int64_t sdlId, Vec2 position, Input& input) {
    if (Find(sdlId) != nullptr) return;  // already down: a repeated event
    const int id = Acquire(sdlId);
    input.AddTouch({id, position, {}, TouchPhase::Began});
}

void SdlInput::FingerMotion(std::int64_t sdlId, Vec2 position, Input& input) {
    const Finger* f = Find(sdlId);
    if (f == nullptr) return;
    UpdateTouch(input, f->id, [&](Touch& t) {
        // Several motions in one frame add up: from x = 10 to 13 and then 18 gives 3 + 5 = 8.
        t.deltaPosition = t.deltaPosition + (position - t.position);
        t.position = position;
        // A touch that began in this frame stays Began, so moving at once does not hide its start.
        if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
    });
}

void SdlInput::FingerUp(std::int64_t sdlId, Vec2 position, Input& input) {
    Finger* f = Find(sdlId);
    if (f == nullptr) return;
    // Marked up, not erased: Find stops matching it, while Acquire still sees its id as taken.
    f->down = false;
    // The id stays taken until the frame after the touch was reported Ended, so no two touches
    // of one frame share it.
    f->releaseIn = 1;
    UpdateTouch(input, f->id, [&](Touch& t) {
        // The game has not seen this touch yet, so it is left as Began and the end waits for
        // BeginFrame.
        if (t.phase == TouchPhase::Began) {
            f->heldEnd = true;
            f->endPosition = position;
            f->releaseIn = 2;
            return;
        }
        t.deltaPosition = t.deltaPosition + (position - t.position);
        t.position = position;
        t.phase = TouchPhase::Ended;
    });
}

void SdlInput::Handle(const SDL_Event& e, const Viewport& viewport, Input& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also reports every finger as the mouse; the finger is already a pointer of
            // its own, and counting it twice would press its button twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.SetMousePosition(viewport.PixelToInput(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Set before the press, so the button acts where it was clicked even if no motion
            // event came first.
            input.SetMousePosition(viewport.PixelToInput(e.button.x, e.button.y));
            const int b = MouseButton(e.button.button);
            if (b < 0) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.PressMouse(b);
            } else {
                input.ReleaseMouse(b);
            }
            break;
        }
        case SDL_FINGERDOWN:
            FingerDown(e.tfinger.fingerId, viewport.NormalizedToInput(e.tfinger.x, e.tfinger.y),
                       input);
            break;
        case SDL_FINGERMOTION:
            FingerMotion(e.tfinger.fingerId, viewport.NormalizedToInput(e.tfinger.x, e.tfinger.y),
                         input);
            break;
        case SDL_FINGERUP:
            FingerUp(e.tfinger.fingerId, viewport.NormalizedToInput(e.tfinger.x, e.tfinger.y),
                     input);
            break;
        // Keys and buttons press the actions the game's bindings give them; any other counts
        // as "any key" only.
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key gives one press.
            if (e.key.repeat != 0) break;
            input.PressAction(input.actions().ForKey(SDL_GetKeyName(e.key.keysym.sym)));
            break;
        case SDL_KEYUP:
            input.ReleaseAction(input.actions().ForKey(SDL_GetKeyName(e.key.keysym.sym)));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // SDL returns null for a button it has no name for; an empty name is looked up
            // instead.
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button));
            const int action = input.actions().ForButton(name != nullptr ? name : "");
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                input.PressAction(action);
            } else {
                input.ReleaseAction(action);
            }
            break;
        }
        case SDL_QUIT:
            quit_ = true;
            break;
        default:
            break;
    }
}

void SdlInput::Poll(SdlWindow& window, Input& input) {
    // Must come before the events: run after them, it would end a tap from this same batch before
    // the game saw it begin.
    BeginFrame(input);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            // Here `which` is a device index, but in the removed event it is an instance id, hence
            // the different lookup below. A controller that fails to open is left out.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_.push_back(c);
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (gone != nullptr) {
                // Taken off the list before closing, so the destructor does not close it again.
                std::erase(controllers_, gone);
                SDL_GameControllerClose(gone);
            }
        }
        // The window goes first: a resize changes the viewport, and Handle must map positions with
        // the new one.
        window.HandleEvent(e);
        Handle(e, window.viewport(), input);
    }
}

}  // namespace fd
