/*
 * Draws the widgets and turns pointer input into button actions. ProcessPointer drops holds on
 * vanished buttons, then feeds the mouse and the fingers through Down, Move and Up, which find the
 * button with HitTest and run its listeners through Act and Button::Click. They share the system's
 * list of holds, with an entry for each followed pointer, and a counter in each button that Count
 * keeps in step with that list. Drawing is a separate walk over the same object tree, one pass per
 * `overGui` value, and HitTest follows its order so that a tap goes to what is seen on top.
 */
#include "platform/engine/Ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/ButtonFace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UiSystem.h"

namespace fd {

namespace {
// Flips a y-up canvas rectangle to y-down: the top edge becomes the origin, so y 100 with height
// 50 gives kCanvasHeight - 150.
Rect ToRenderer(const Rect& canvasUp) {
    return {canvasUp.x, kCanvasHeight - (canvasUp.y + canvasUp.height), canvasUp.width,
            canvasUp.height};
}
}  // namespace

void Image::SetTexture(std::function<TexturePtr()> load) {
    loadTexture_ = std::move(load);
    // Draw calls the loader only while there is no texture, so the old picture has to go for the
    // new one to be read.
    texture = nullptr;
}

void Image::Draw(Renderer& renderer, const Rect& r) {
    if (!texture && loadTexture_) {
        texture = loadTexture_();
        loadTexture_ = nullptr;  // once, found or not
    }
    if (texture) {
        renderer.DrawTexture(*texture, r, Faded(color), Matrix4x4::Identity());
    } else if (panel) {
        // The panel gets its border and the alpha as arguments, so the colours go in unfaded and
        // the return skips the plain border below.
        DrawPanel(renderer, r, {color, borderColor, borderWidth},
                  std::fabs(gameObject().WorldScale().y), alpha);
        return;
    } else if (color.a > 0.0f) {
        renderer.FillRect(r, Faded(color));
    }
    if (borderWidth > 0.0f) renderer.StrokeRect(r, Faded(borderColor), borderWidth);
}

void Label::Draw(Renderer& renderer, const Rect& r) {
    const std::string& shown = drawnText();
    if (shown.empty()) return;
    // The object's scale grows the text with its rectangle.
    const float scale = std::fabs(gameObject().WorldScale().y);
    renderer.DrawText(shown, r, FittedSize(renderer, fontSize * scale, r.width), Faded(color),
                      alignment, font);
}

void Label::DrawInstead(std::string_view shown) {
    other_.assign(shown);  // the same memory from one figure to the next
    drawsOther_ = true;
}

float Label::FittedSize(Renderer& renderer, float size, float width) {
    const std::string& shown = drawnText();
    if (shown != fitText_ || size != fitAsked_ || width != fitWidth_ || font != fitFont_) {
        fitText_ = shown;
        fitAsked_ = size;
        fitWidth_ = width;
        fitFont_ = font;
        const float measured = renderer.TextWidth(shown, size, font);
        // A little under the exact ratio: glyphs are measured at whole pixel sizes.
        fitSize_ = measured > width && width > 0.0f ? size * (width / measured) * 0.97f : size;
    }
    return fitSize_;
}

void Slider::SetValue(float v) {
    // std::clamp would hand a NaN straight back, since its comparisons all fail, so NaN is tested
    // first.
    value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void Slider::Draw(Renderer& renderer, const Rect& r) {
    // A rounded track with the filled part in it, drawn like the panels.
    const float scale = std::fabs(gameObject().WorldScale().y);
    DrawPanel(renderer, r, {background}, scale, alpha);
    const float shown = drawnValue();
    if (shown > 0.0f)
        DrawPanel(renderer, {r.x, r.y, r.width * shown, r.height}, {fill}, scale, alpha);
}

void Slider::DrawInstead(float shown) {
    other_ = std::isnan(shown) ? 0.0f : std::clamp(shown, 0.0f, 1.0f);
    drawsOther_ = true;
}

void Button::Click() {
    for (auto& listener : listeners_) {
        // Guard wraps each listener separately, so an exception in one does not keep the later
        // ones from running.
        engine().Guard("button listener", this, listener);
    }
}

void Button::Draw(Renderer& renderer, const Rect& r) {
    // Either flag gives the grey face, and it wins over pressed(); a button that is only `dimmed`
    // still acts when tapped.
    const bool off = !interactable || dimmed;
    const FaceState state = off         ? FaceState::Dimmed
                            : pressed() ? FaceState::Pressed
                                        : FaceState::Up;
    DrawFace(renderer, r, Faded(off ? DimmedColor(color) : color), state);
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& [n, v] : params_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    params_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& [n, v] : params_) {
        if (n == name) return v;
    }
    // A parameter that was never set reads as false.
    return false;
}

void Animator::Bind(std::string parameter, Effect effect, double duration) {
    boundParameter_ = std::move(parameter);
    effect_ = effect;
    // The duration is a divisor in Update, so zero, negative and NaN values are replaced by a
    // millisecond.
    duration_ = duration > 0.0 ? duration : 0.001;
    effectTime_ = 0.0;
}

void Animator::Update() {
    if (effect_ == Effect::None) return;
    const bool on = GetBool(boundParameter_);
    // Switching the parameter off rewinds the effect, so the next switch on plays it from the
    // start.
    effectTime_ = on ? effectTime_ + engine().time().deltaTime() : 0.0;
    if (effect_ == Effect::FadeIn) {
        // With the parameter off the widgets are fully opaque, not hidden. While on, 0.25 s into a
        // 0.5 s fade gives alpha 0.5, and the min holds it at 1 afterwards.
        const float a = on ? static_cast<float>(std::min(effectTime_ / duration_, 1.0)) : 1.0f;
        for (const auto& b : gameObject().behaviours()) {
            if (auto* w = dynamic_cast<UiWidget*>(b.get())) w->alpha = a;
        }
    } else if (effect_ == Effect::Pulse) {
        // One full sine swing per duration, between 0.94 and 1.06; a quarter of the way through,
        // the scale is 1.06.
        const float s =
            on ? 1.0f + 0.06f * static_cast<float>(std::sin(effectTime_ * 6.2831853 / duration_))
               : 1.0f;
        // Written on every update, on or off, so a scale set elsewhere on this object does not
        // last while a pulse is bound.
        gameObject().transform.localScale = {s, s, 1.0f};
    }
}

// --- UiSystem ---

Button* UiSystem::HitTest(Vec2 p) const {
    // The last object in drawing order that takes taps and contains p lies on top. Widgets
    // marked `overGui` are drawn after all the others, so an object that takes taps with one
    // lies above every object that takes them without.
    struct Walk {
        enum class Taps { None, Below, OverGui };
        static Taps TakesTaps(const GameObject& o) {
            Taps taps = Taps::None;
            for (const auto& b : o.behaviours()) {
                if (!b->enabled()) continue;
                // `interactable` is not looked at here: a button that cannot act still takes the
                // tap and so shields what lies below it.
                const UiWidget* w = dynamic_cast<const Button*>(b.get());
                if (const auto* i = dynamic_cast<const Image*>(b.get()); i && i->raycastTarget) {
                    w = i;
                }
                if (w == nullptr) continue;
                if (w->overGui) return Taps::OverGui;
                taps = Taps::Below;
            }
            return taps;
        }
        static void Visit(const GameObject& o, Vec2 p, const GameObject*& below,
                          const GameObject*& over) {
            // A hidden or destroyed object takes its whole subtree out of the search, as it does
            // in Draw.
            if (!o.activeInHierarchy() || o.destroyed()) return;
            if (o.WorldRect().Contains(p)) {
                const Taps taps = TakesTaps(o);
                // Later visits overwrite earlier ones, which leaves the last match in drawing
                // order.
                if (taps == Taps::Below) below = &o;
                if (taps == Taps::OverGui) over = &o;
            }
            // Children are visited even when p is outside this object, since a child's rectangle
            // may reach beyond its parent's.
            for (const GameObject* c : o.children()) Visit(*c, p, below, over);
        }
    };
    const GameObject* below = nullptr;
    const GameObject* over = nullptr;
    for (const GameObject* root : engine_.Roots()) Walk::Visit(*root, p, below, over);
    // Climbs from the topmost object to the nearest enabled button. A disabled button is passed
    // over, but one that is not interactable ends the climb with nullptr, so no ancestor gets its
    // tap.
    for (const GameObject* o = over != nullptr ? over : below; o != nullptr; o = o->parent()) {
        Button* b = o->GetBehaviour<Button>();
        if (b != nullptr && b->enabled()) return b->interactable ? b : nullptr;
    }
    return nullptr;
}

void UiSystem::ProcessPointer() {
    // Must come first: the calls below use the raw button pointers in the holds, which may have
    // died since the last call.
    DropStale();
    Input& in = engine_.input();
    const Vec2 mouse = in.MousePosition();
    if (in.GetMouseButtonDown(0)) {
        Down(kMousePointer, mouse);
    } else if (in.GetMouseButton(0) && (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y)) {
        Move(kMousePointer, mouse);
    }
    lastMouse_ = mouse;
    // Handled after the press, so a click that starts and ends within one frame still counts.
    if (in.GetMouseButtonUp(0)) Up(kMousePointer, mouse, true);
    for (const Touch& t : in.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                Down(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                Move(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                Up(t.fingerId, t.position, true);
                break;
            case TouchPhase::Canceled:
                // A cancelled touch lets go of its button without acting as a tap.
                Up(t.fingerId, t.position, false);
                break;
            default:
                break;
        }
    }
}

void UiSystem::Count(Hold& hold, bool on) {
    // The flag lets a hold add at most one to the button's counter and take back only what it
    // added, so repeated calls with the same value are harmless.
    if (hold.counted == on || hold.button == nullptr) return;
    hold.counted = on;
    hold.button->holds_ += on ? 1 : -1;
}

void UiSystem::DropStale() {
    for (Hold& h : holds_) {
        if (h.button == nullptr) continue;
        const GameObject* o = h.object.Get();
        if (o != nullptr && o->activeInHierarchy()) continue;
        // A button that died is not touched again; a hidden one stops counting the pointer.
        if (o != nullptr) Count(h, false);
        h.button = nullptr;
        h.object = {};
        h.counted = false;
    }
    // A pointer whose button went away holds nothing now; one that held an ordinary button is
    // done (its tap can no longer count), one that slides stays followed.
    std::erase_if(holds_, [](const Hold& h) { return h.button == nullptr && !h.slides; });
}

void UiSystem::Act(Button& b) {
    if (b.tapSound && engine_.tapHook()) engine_.tapHook()();
    b.Click();
}

void UiSystem::Down(int pointer, Vec2 p) {
    // A pointer that goes down again without having gone up lets go of what it held.
    Up(pointer, p, false);
    Button* b = HitTest(p);
    if (holds_.capacity() == 0) holds_.reserve(8);
    Hold& hold = holds_.emplace_back();
    hold.pointer = pointer;
    // A pointer that lands on no button is followed too, so it can slide onto an `onPress` control
    // later.
    hold.slides = b == nullptr || b->onPress;
    if (b == nullptr) return;
    hold.object = b->objectRef();
    hold.button = b;
    // Counted before Act, so the listeners already see pressed() as true.
    Count(hold, true);
    if (b->onPress) Act(*b);
}

void UiSystem::Move(int pointer, Vec2 p) {
    const auto it = std::find_if(holds_.begin(), holds_.end(),
                                 [pointer](const Hold& h) { return h.pointer == pointer; });
    if (it == holds_.end()) return;
    Hold& hold = *it;
    Button* under = HitTest(p);
    if (!hold.slides) {
        // An ordinary button keeps its pointer but looks pressed only while the pointer is over
        // it; sliding off and back on presses it again.
        Count(hold, under == hold.button);
        return;
    }
    // To a sliding pointer an ordinary button is the same as empty space.
    if (under != nullptr && !under->onPress) under = nullptr;
    // Still on the same control, or still on none: without this return, each small movement would
    // run the listeners again.
    if (under == hold.button) return;
    // The old button has to be released before the hold is pointed at the new one, because Count
    // works on whichever button the hold names.
    Count(hold, false);
    hold.button = under;
    hold.object = under != nullptr ? under->objectRef() : ObjectRef{};
    if (under == nullptr) return;
    Count(hold, true);
    Act(*under);
}

void UiSystem::Up(int pointer, Vec2 p, bool click) {
    const auto it = std::find_if(holds_.begin(), holds_.end(),
                                 [pointer](const Hold& h) { return h.pointer == pointer; });
    if (it == holds_.end()) return;
    // Copied because the entry is erased before its button is used; by the time listeners run,
    // this pointer holds nothing.
    Hold hold = *it;
    holds_.erase(it);
    if (hold.button == nullptr || !hold.object.Alive()) return;
    Count(hold, false);
    // The second HitTest makes a release elsewhere, or under something that now covers the button,
    // no tap. `onPress` buttons are left out because they acted on the way down.
    if (click && !hold.button->onPress && HitTest(p) == hold.button) Act(*hold.button);
}

void UiSystem::Draw(Renderer& renderer, bool overGui) {
    struct Walk {
        static void Visit(GameObject& o, Renderer& r, bool overGui, Vec2 offset) {
            if (!o.activeInHierarchy() || o.destroyed()) return;
            // Offsets add up from parent to child and are applied after the flip to y-down. They
            // move only the picture: HitTest uses WorldRect without them.
            offset = {offset.x + o.transform.drawOffset.x, offset.y + o.transform.drawOffset.y};
            const auto& bs = o.behaviours();
            bool any = false;
            Rect rect;
            for (const auto& b : bs) {
                auto* w = dynamic_cast<UiWidget*>(b.get());
                if (w != nullptr && w->enabled() && w->overGui == overGui) {
                    // The rectangle is worked out at the first widget that draws in this pass and
                    // reused for the object's others.
                    if (!any) {
                        rect = ToRenderer(o.WorldRect());
                        rect.x += offset.x;
                        rect.y += offset.y;
                    }
                    any = true;
                    w->Draw(r, rect);
                }
            }
            for (GameObject* c : o.children()) Visit(*c, r, overGui, offset);
        }
    };
    for (GameObject* root : engine_.Roots()) Walk::Visit(*root, renderer, overGui, {});
}

}  // namespace fd
