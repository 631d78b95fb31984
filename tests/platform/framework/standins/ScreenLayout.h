// Building blocks for the tests' stand-in screens on the portrait canvas (kCanvasWidth x
// kCanvasHeight, origin bottom-left, y up). A screen's root object sits at the origin with
// scale 1, so the centres given here are canvas coordinates; every helper makes one child
// object of `parent` whose rectangle is `size` around `centre`.
//
//   GameObject& root = ScreenLayout::Root(engine, "VersusSelection");
//   auto& screen = root.AddBehaviour<PlaceholderVersusSelectionScreen>(framework);
//   ScreenLayout::Background(root);
//   ScreenLayout::Title(root, "Options");
//   ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
//                           ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
//
// Buttons carry their caption as a Label on the same object. A listener may capture the
// screen behaviour by reference: the button is a child of the screen's root and dies with it.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace fd {

class ScreenLayout {
  public:
    static constexpr Color kBackgroundColor{0.08f, 0.09f, 0.14f, 1.0f};
    static constexpr Color kPanelColor{0.14f, 0.15f, 0.22f, 1.0f};
    static constexpr float kTitleFont = 72.0f;
    static constexpr float kTextFont = 44.0f;
    static constexpr float kButtonFont = 48.0f;
    // Where every screen puts its back (or main-menu) button.
    static constexpr Vec2 kBackCentre{540.0f, 170.0f};
    static constexpr Vec2 kBackSize{440.0f, 150.0f};
    static constexpr Vec2 kTitleCentre{540.0f, 1790.0f};

    // The screen's root object, at the origin.
    static GameObject& Root(Engine& engine, std::string name);
    // A full-canvas panel named "Background" (drawn first, under everything else).
    static Image& Background(GameObject& root, Color color = kBackgroundColor);
    // A label named "Title" across the top of the canvas.
    static Label& Title(GameObject& root, std::string text);

    static Label& AddLabel(GameObject& parent, std::string name, std::string text, Vec2 centre,
                           Vec2 size, float fontSize = kTextFont);
    static Button& AddButton(GameObject& parent, std::string name, std::string caption, Vec2 centre,
                             Vec2 size, std::function<void()> onClick);
    static Slider& AddSlider(GameObject& parent, std::string name, Vec2 centre, Vec2 size);
    static Image& AddImage(GameObject& parent, std::string name, Vec2 centre, Vec2 size,
                           Color color);
    // An object with a rectangle and no widget, for content that others add.
    static GameObject& AddArea(GameObject& parent, std::string name, Vec2 centre, Vec2 size);
};

}  // namespace fd
