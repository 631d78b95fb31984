// The engine's UI widgets: behaviours that draw their object's rectangle every frame.
// Image (a coloured panel or a picture), Label (one line of text), Slider (a 0..1 bar, rounded),
// Button (a tap target with listeners) and Animator (bool parameters by name, optionally
// driving a built-in fade or pulse of its object).
//
// Widgets draw in tree order (parents first, siblings in creation order), so later objects
// lie on top; those marked `overGui` draw after the behaviours' GUI pass, again in tree
// order, above everything else. A tap goes to the topmost shown object under the finger that
// takes taps: one with a button, or with an image whose `raycastTarget` is set (the default,
// so a panel shown over buttons keeps taps off them), an `overGui` one lying above the rest.
// The tap then belongs to the nearest button on that object or its ancestors (a button's own
// icon passes the tap on to it); if there is none, or it is not interactable, the tap is
// swallowed. A tap is a press and a release that both land on the same button.
//
// Every pointer counts on its own: the mouse and each finger the input reports press the
// button under them, so two thumbs hold two buttons at once. A button marked `onPress` runs
// its listeners when a pointer goes down on it rather than on the release, and reports
// `pressed()` for as long as any pointer holds it (a control that acts while held). A pointer
// slides from one such control onto the next; on an ordinary button it stays until it goes up
// (UiSystem.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Renderer.h"

namespace fd {

class UiWidget : public Behaviour {
  public:
    // `r` is the object's rectangle in renderer coordinates (origin top-left, y down).
    virtual void Draw(Renderer& renderer, const Rect& r) = 0;
    // Multiplies the alpha of everything this widget draws (used by fades).
    float alpha = 1.0f;
    // Drawn after the behaviours' OnGUI instead of before it, so that it stays on top of what
    // they draw (a title or a button beside an area the GUI fills and covers).
    bool overGui = false;

  protected:
    Color Faded(Color c) const { return {c.r, c.g, c.b, c.a * alpha}; }
};

class Image : public UiWidget {
  public:
    Image() = default;
    explicit Image(Color c) : color(c) {}
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // The picture drawn (tinted by `color`); without one the image is a panel of its colour.
    TexturePtr texture;
    // A picture read the first time the image is drawn (so a game that never draws reads no
    // pixels). `load` returns nullptr when there are none to be had.
    void SetTexture(std::function<TexturePtr()> load);
    Color borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    float borderWidth = 0.0f;
    // Drawn as a panel (rounded, lit along the top, shaded along the bottom; its border a
    // rounded rim, both growing with the object's scale) rather than a plain rectangle; a
    // picture is drawn as it is either way.
    bool panel = false;
    // Takes the taps that land on it (see above); false lets them through to what lies below.
    bool raycastTarget = true;
    void Draw(Renderer& renderer, const Rect& r) override;

  private:
    std::function<TexturePtr()> loadTexture_;
};

class Label : public UiWidget {
  public:
    Label() = default;
    explicit Label(std::string t, float size = 44.0f) : text(std::move(t)), fontSize(size) {}
    std::string text;
    float fontSize = 44.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign alignment = TextAlign::Center;
    FontStyle font = FontStyle::Regular;
    // Text wider than the rectangle is drawn smaller, to fit its width, rather than cut off.
    void Draw(Renderer& renderer, const Rect& r) override;
    // Draws `shown` in place of `text` until DrawOwnText: a figure on its way to the value
    // `text` already holds. The game, `dump` and scripts read `text` all the while.
    void DrawInstead(std::string_view shown);
    void DrawOwnText() { drawsOther_ = false; }
    const std::string& drawnText() const { return drawsOther_ ? other_ : text; }

  private:
    std::string other_;
    bool drawsOther_ = false;
    // The size `size` text is drawn at in a rectangle `width` wide; measured again only when
    // the text, the size, the width or the font changed.
    float FittedSize(Renderer& renderer, float size, float width);
    std::string fitText_;
    float fitAsked_ = 0.0f;
    float fitWidth_ = 0.0f;
    FontStyle fitFont_ = FontStyle::Regular;
    float fitSize_ = 0.0f;
};

class Slider : public UiWidget {
  public:
    float value() const { return value_; }
    // Clamped to 0..1; a NaN becomes 0.
    void SetValue(float v);
    Color background{0.15f, 0.15f, 0.2f, 1.0f};
    Color fill{0.3f, 0.75f, 1.0f, 1.0f};
    void Draw(Renderer& renderer, const Rect& r) override;
    // Draws the bar at `shown` (clamped like a value) until DrawOwnValue; value() stays.
    void DrawInstead(float shown);
    void DrawOwnValue() { drawsOther_ = false; }
    float drawnValue() const { return drawsOther_ ? other_ : value_; }

  private:
    float value_ = 0.0f;
    float other_ = 0.0f;
    bool drawsOther_ = false;
};

class Button : public UiWidget {
  public:
    Button() = default;
    explicit Button(std::function<void()> listener) { AddListener(std::move(listener)); }
    bool interactable = true;
    // Acts when a pointer goes down on it, not on the tap's release.
    bool onPress = false;
    // Plays the engine's tap sound when it acts (off for controls that have sounds of their
    // own).
    bool tapSound = true;
    // Drawn as one that cannot act (grey, flat) while it still takes taps: for an operation
    // that would refuse now, which its screen shows before the press.
    bool dimmed = false;
    Color color{0.22f, 0.35f, 0.62f, 1.0f};
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Runs the listeners in order, each behind the exception boundary.
    void Click();
    // Held down by at least one pointer.
    bool pressed() const { return holds_ > 0; }
    void Draw(Renderer& renderer, const Rect& r) override;

  private:
    friend class UiSystem;
    std::vector<std::function<void()>> listeners_;
    int holds_ = 0;
};

class Animator : public Behaviour {
  public:
    enum class Effect { None, FadeIn, Pulse };
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // While `parameter` is true the effect runs on this object's widgets: FadeIn raises their
    // alpha from 0 to 1 over `duration` seconds, Pulse swings the object's scale gently.
    void Bind(std::string parameter, Effect effect, double duration = 0.5);
    void Update() override;

  private:
    std::vector<std::pair<std::string, bool>> params_;
    std::string boundParameter_;
    Effect effect_ = Effect::None;
    double duration_ = 0.5;
    double effectTime_ = 0.0;
};

// A pager's buttons at `position` of `count` places, which stops at both ends: the one that
// would page past an end is drawn dimmed (either may be null).
inline void DimPagerButtons(Button* prev, Button* next, std::int64_t position, std::int64_t count) {
    if (prev != nullptr) prev->dimmed = position <= 0;
    if (next != nullptr) next->dimmed = position >= count - 1;
}

}  // namespace fd
