// Input state for one frame. The front-end (SDL, a script, a test) writes it before the frame;
// behaviours read it during the frame; the engine clears the per-frame edges after the frame.
//
// Positions are canvas pixels with the origin at the bottom-left and y growing upwards,
// the way the engine reports mouse and touch positions to behaviours.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/engine/ActionMap.h"
#include "platform/render/Geometry.h"

namespace fd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    static constexpr int kMouseButtons = 3;

    // --- read by behaviours ---
    Vec2 MousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const { return Valid(button) && held_[Index(button)]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && down_[Index(button)]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && up_[Index(button)]; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at index i; an index out of range gives a default touch.
    Touch GetTouch(int i) const {
        return i >= 0 && i < TouchCount() ? touches_[static_cast<std::size_t>(i)] : Touch{};
    }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool AnyKeyDown() const { return anyKeyDown_; }
    // The game's actions (see ActionMap): held, and pressed this frame. An index out of range
    // (ActionMap::kNone) is never held.
    bool GetAction(int action) const { return Holds(action, heldActions_); }
    bool GetActionDown(int action) const { return Holds(action, downActions_); }
    // The actions the keys and buttons are bound to; the front-end reads them.
    const ActionMap& actions() const { return actions_; }
    void SetActions(ActionMap map) { actions_ = std::move(map); }

    // --- written by the front-end ---
    void SetMousePosition(Vec2 p) { mousePosition_ = p; }
    void PressMouse(int button) {
        if (!Valid(button)) return;
        if (!held_[Index(button)]) down_[Index(button)] = true;
        held_[Index(button)] = true;
        anyKeyDown_ = true;
    }
    void ReleaseMouse(int button) {
        if (!Valid(button)) return;
        if (held_[Index(button)]) up_[Index(button)] = true;
        held_[Index(button)] = false;
    }
    // A finger that touches down counts as the "any key" of the frame, however it arrives.
    void SetTouches(const std::vector<Touch>& touches) {
        touches_ = touches;
        for (const Touch& t : touches_) {
            if (t.phase == TouchPhase::Began) anyKeyDown_ = true;
        }
    }
    void AddTouch(const Touch& t) {
        touches_.push_back(t);
        if (t.phase == TouchPhase::Began) anyKeyDown_ = true;
    }
    void PressKey() { anyKeyDown_ = true; }
    // A key or button bound to `action` went down (or up); out of range only counts as any key.
    void PressAction(int action) {
        anyKeyDown_ = true;
        if (!InRange(action)) return;
        const auto i = static_cast<std::size_t>(action);
        if (!heldActions_[i]) downActions_[i] = true;
        heldActions_[i] = true;
    }
    void ReleaseAction(int action) {
        if (InRange(action)) heldActions_[static_cast<std::size_t>(action)] = false;
    }

    // Called by the engine after each frame: clears the edges and the touches that ended.
    void EndFrame() {
        down_.fill(false);
        up_.fill(false);
        anyKeyDown_ = false;
        downActions_.fill(false);
        std::erase_if(touches_, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
    }

  private:
    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    static std::size_t Index(int b) { return static_cast<std::size_t>(b); }
    static bool InRange(int action) { return action >= 0 && action < ActionMap::kMaxActions; }
    using Actions = std::array<bool, ActionMap::kMaxActions>;
    static bool Holds(int action, const Actions& set) {
        return InRange(action) && set[static_cast<std::size_t>(action)];
    }

    Vec2 mousePosition_;
    std::array<bool, kMouseButtons> held_{};
    std::array<bool, kMouseButtons> down_{};
    std::array<bool, kMouseButtons> up_{};
    std::vector<Touch> touches_;
    bool anyKeyDown_ = false;
    Actions heldActions_{};
    Actions downActions_{};
    ActionMap actions_;
};

}  // namespace fd
