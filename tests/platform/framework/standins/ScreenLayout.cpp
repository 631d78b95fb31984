/*
 * Creates the objects and widgets that a plain screen is made of. Root makes the top object
 * without a parent; the Add helpers create a child through the parent's own engine, place it and
 * attach the widget it needs. Background and Title go through AddImage and AddLabel with fixed
 * names and rectangles.
 */
#include "platform/framework/standins/ScreenLayout.h"

#include <utility>

namespace fd {

namespace {
// The position is the rectangle's centre, not a corner, with z at 0.
void Place(GameObject& o, Vec2 centre, Vec2 size) {
    o.transform.position = {centre.x, centre.y, 0.0f};
    o.transform.size = size;
}
}  // namespace

GameObject& ScreenLayout::Root(Engine& engine, std::string name) {
    return engine.CreateObject(std::move(name));
}

Image& ScreenLayout::Background(GameObject& root, Color color) {
    // Centring on half the canvas with the full canvas as size makes the panel reach from edge to
    // edge.
    return AddImage(root, "Background", {kCanvasWidth * 0.5f, kCanvasHeight * 0.5f},
                    {kCanvasWidth, kCanvasHeight}, color);
}

Label& ScreenLayout::Title(GameObject& root, std::string text) {
    return AddLabel(root, "Title", std::move(text), kTitleCentre, {1000.0f, 110.0f}, kTitleFont);
}

Label& ScreenLayout::AddLabel(GameObject& parent, std::string name, std::string text, Vec2 centre,
                              Vec2 size, float fontSize) {
    GameObject& o = parent.engine().CreateObject(std::move(name), &parent);
    Place(o, centre, size);
    return o.AddBehaviour<Label>(std::move(text), fontSize);
}

Button& ScreenLayout::AddButton(GameObject& parent, std::string name, std::string caption,
                                Vec2 centre, Vec2 size, std::function<void()> onClick) {
    GameObject& o = parent.engine().CreateObject(std::move(name), &parent);
    Place(o, centre, size);
    // The button and its caption share one object and so one rectangle; the caller gets the
    // button, not the label.
    Button& b = o.AddBehaviour<Button>(std::move(onClick));
    o.AddBehaviour<Label>(std::move(caption), kButtonFont);
    return b;
}

Slider& ScreenLayout::AddSlider(GameObject& parent, std::string name, Vec2 centre, Vec2 size) {
    GameObject& o = parent.engine().CreateObject(std::move(name), &parent);
    Place(o, centre, size);
    return o.AddBehaviour<Slider>();
}

Image& ScreenLayout::AddImage(GameObject& parent, std::string name, Vec2 centre, Vec2 size,
                              Color color) {
    GameObject& o = parent.engine().CreateObject(std::move(name), &parent);
    Place(o, centre, size);
    return o.AddBehaviour<Image>(color);
}

GameObject& ScreenLayout::AddArea(GameObject& parent, std::string name, Vec2 centre, Vec2 size) {
    GameObject& o = parent.engine().CreateObject(std::move(name), &parent);
    Place(o, centre, size);
    return o;
}

}  // namespace fd
