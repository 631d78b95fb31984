/*
 * Binds the widgets' public fields to the setting names used in scene files, and attaches scene
 * fragments to screens that other code registered. Two codecs teach the settings to read
 * rectangles and GUI styles; both report bad input by throwing SettingError. RegisterWidgets fills
 * the behaviour catalog, with extra checks where a plain field binding is not enough: the matrix,
 * the image list and a pager's calls. The setters run later, when a value is applied, so what they
 * capture has to outlive the registration.
 */
#include "widgets/WidgetsRegistration.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Gui.h"
#include "platform/framework/GameRegistry.h"
#include "platform/scene/SettingCodec.h"
#include "widgets/CreditsDisplay.h"
#include "widgets/DestroyScript.h"
#include "widgets/DrawOverGui.h"
#include "widgets/ExampleGUIBorders.h"
#include "widgets/GallerySlide.h"
#include "widgets/SwipeCharacters.h"
#include "widgets/SwipeControl.h"
#include "widgets/SwipePager.h"

namespace fd {

// A rectangle: [x, y, width, height].
template <>
struct SettingCodec<Rect> {
    // The list codec does the element checks, so only the length is left to test here; the numbers
    // are taken by position.
    static Rect Read(const SceneValue& v, const ReferenceResolver& refs) {
        const std::vector<float> n = SettingCodec<std::vector<float>>::Read(v, refs);
        if (n.size() != 4) throw SettingError("expected [x, y, width, height]");
        return {n[0], n[1], n[2], n[3]};
    }
};

// A GUI style: an object with any of "background", "border" (colours), "borderWidth",
// "textColor", "fontSize" and "alignment"; what it leaves out keeps the default.
template <>
struct SettingCodec<GuiStyle> {
    // Starts from a default style and overwrites only the members present. An unknown key is an
    // error, so a misspelt name cannot pass as a default; "comment" is the one extra key let
    // through.
    static GuiStyle Read(const SceneValue& v, const ReferenceResolver& refs) {
        if (!v.isObject()) throw SettingError(std::string("expected a style, got ") + v.kindName());
        GuiStyle style;
        for (const auto& [key, value] : v.members()) {
            try {
                if (key == "background") {
                    style.background = SettingCodec<Color>::Read(value, refs);
                } else if (key == "border") {
                    style.border = SettingCodec<Color>::Read(value, refs);
                } else if (key == "borderWidth") {
                    style.borderWidth = SettingCodec<float>::Read(value, refs);
                } else if (key == "textColor") {
                    style.textColor = SettingCodec<Color>::Read(value, refs);
                } else if (key == "fontSize") {
                    style.fontSize = SettingCodec<float>::Read(value, refs);
                } else if (key == "alignment") {
                    style.alignment = SettingCodec<TextAlign>::Read(value, refs);
                } else if (key != "comment") {
                    throw SettingError("a style has no \"" + std::string(key) +
                                       "\" (known: background, border, borderWidth, textColor, "
                                       "fontSize, alignment)");
                }
            } catch (const SettingError& e) {
                // An error that carries no line (0) gets the line of the member's value. One that
                // already has a line keeps it, so the innermost position is the one reported.
                throw SettingError(e.what(), e.line() != 0 ? e.line() : value.line());
            }
        }
        return style;
    }
};

namespace {

// Loads each image once and keeps it for the next time the screen is built.
class ImageCache {
  public:
    explicit ImageCache(ImageLoader load) : load_(std::move(load)) {}
    TexturePtr Get(const std::string& file) {
        // The key is the file name exactly as written, so two spellings of one path are loaded and
        // kept separately.
        if (auto found = images_.find(file); found != images_.end()) return found->second;
        // With an empty loader each request gives nullptr; calling an empty std::function would
        // throw instead.
        TexturePtr image = load_ ? load_(file) : nullptr;
        // A failed load is not stored, so the next request for the same file tries the loader
        // again.
        if (image != nullptr) images_.emplace(file, image);
        return image;
    }

  private:
    ImageLoader load_;
    std::map<std::string, TexturePtr> images_;
};

}  // namespace

// The catalog reference is also captured by the pager's setters below, so the registry must stay
// alive for as long as settings are applied.
void RegisterWidgets(GameRegistry& registry, ImageLoader loadImage) {
    BehaviourCatalog& catalog = registry.behaviours();

    catalog.Add<SwipeControl>("SwipeControl")
        .Setting("controlEnabled", &SwipeControl::controlEnabled)
        .Setting("skipAutoSetup", &SwipeControl::skipAutoSetup)
        .Setting("allowInput", &SwipeControl::allowInput)
        .Setting("clickEdgeToSwitch", &SwipeControl::clickEdgeToSwitch)
        .Setting("partWidth", &SwipeControl::partWidth)
        .Setting("startValue", &SwipeControl::startValue)
        .Setting("currentValue", &SwipeControl::currentValue)
        .Setting("maxValue", &SwipeControl::maxValue)
        .Setting("mouseRect", &SwipeControl::mouseRect)
        .Setting("leftEdgeRectForClickSwitch", &SwipeControl::leftEdgeRectForClickSwitch)
        .Setting("rightEdgeRectForClickSwitch", &SwipeControl::rightEdgeRectForClickSwitch)
        .Setting<std::vector<float>>(
            "matrix",
            [](SwipeControl& swipe, const std::vector<float>& m) {
                // Column by column, as the transform keeps them.
                if (m.size() != 16) {
                    throw SettingError("expected 16 numbers, column by column");
                }
                // The size test above keeps this copy within both arrays. The order is the same on
                // both sides, so m[4] is the first number of the second column.
                for (std::size_t i = 0; i < 16; ++i) swipe.matrix.m[i] = m[i];
            })
        .Setting("smoothValue", &SwipeControl::smoothValue)
        .Setting("maxSpeed", &SwipeControl::maxSpeed)
        .Setting("debug", &SwipeControl::debug)
        .Operation("Setup", &SwipeControl::Setup);

    // The image setter holds a share of the cache, which keeps it alive after this function
    // returns and lets later builds of the display reuse the textures.
    auto images = std::make_shared<ImageCache>(std::move(loadImage));
    catalog.Add<CreditsDisplay>("CreditsDisplay")
        .Setting("swipeCtrl", &CreditsDisplay::swipeCtrl)
        .Setting<std::vector<std::string>>(
            "img",
            [images](CreditsDisplay& display, const std::vector<std::string>& files) {
                // Cleared first, so applying the setting again replaces the pages instead of
                // adding to them.
                display.img.clear();
                // An image that could not be loaded is still pushed, as nullptr, so page numbers
                // keep matching the positions in the list.
                for (const std::string& file : files) display.img.push_back(images->Get(file));
            })
        .Setting("myRect", &CreditsDisplay::myRect)
        .Setting("centerMatrixOnScreen", &CreditsDisplay::centerMatrixOnScreen)
        .Setting("matrixPosition", &CreditsDisplay::matrixPosition)
        .Setting("matrixAngle", &CreditsDisplay::matrixAngle);

    catalog.Add<GallerySlide>("GallerySlide")
        .Setting("gallery", &GallerySlide::gallery)
        .Setting("swipeCtrl", &GallerySlide::swipeCtrl)
        .Setting("spacing", &GallerySlide::spacing)
        .Setting("buttonSlide", &GallerySlide::buttonSlide);

    catalog.Add<ExampleGUIBorders>("ExampleGUIBorders")
        .Setting("displayBorders", &ExampleGUIBorders::displayBorders)
        .Setting("borderStyle", &ExampleGUIBorders::borderStyle)
        .Setting("borderOffsetTop", &ExampleGUIBorders::borderOffsetTop)
        .Setting("borderOffsetBottom", &ExampleGUIBorders::borderOffsetBottom)
        .Setting("swipeCtrl", &ExampleGUIBorders::swipeCtrl);

    // A pager's calls name operations without argument of registered behaviours.
    auto call = [&catalog](std::string SwipePager::*field) {
        // The outer call picks the field and returns the setter for it, so both directions share
        // one set of checks.
        return [&catalog, field](SwipePager& pager, const std::string& value) {
            std::string type;
            std::string operation;
            // This is the split the pager uses at run time, so text it would silently ignore there
            // is refused here. That includes an empty string: to run nothing, leave the setting
            // out.
            if (!SwipePager::SplitCall(value, type, operation)) {
                throw SettingError("expected \"Type.Operation\", got \"" + value + "\"");
            }
            // Looked up when the setting is applied and not during registration, so the named type
            // may be added to the catalog after the pager.
            const BehaviourType* t = catalog.Find(type);
            if (t == nullptr) throw SettingError("no behaviour is registered as " + type);
            if (t->FindOperation(operation) == nullptr) {
                throw SettingError(type + " has no operation " + operation);
            }
            pager.*field = value;
        };
    };
    catalog.Add<SwipePager>("SwipePager")
        .Setting("swipeCtrl", &SwipePager::swipeCtrl)
        .Setting<std::string>("onPrevious", call(&SwipePager::onPrevious))
        .Setting<std::string>("onNext", call(&SwipePager::onNext));

    catalog.Add<DestroyScript>("DestroyScript").Setting("destroyTime", &DestroyScript::destroyTime);
    catalog.Add<SwipeCharacters>("SwipeCharacters");
    catalog.Add<DrawOverGui>("DrawOverGui").Setting("objects", &DrawOverGui::objects);

    // The credits screen is found by its role, so no screen name is fixed here.
    registry.screens().Extend(registry.screens().NameOf(ScreenRole::Credits),
                              "widgets/CreditsPages.json");
}

// Registration is tested at the moment of the call, so a screen registered afterwards gets no
// swipe fragment.
void AddGallerySwipes(GameRegistry& registry) {
    const std::pair<const char*, const char*> galleries[] = {
        {"CharacterPool", "widgets/CardSwipe.json"},
        {"DefaultVSModeCharacterSelectionGUI", "widgets/VersusSwipe.json"},
    };
    for (const auto& [screen, fragment] : galleries) {
        // A registry without one of these screens is valid; its fragment is left out.
        if (registry.screens().IsRegistered(screen)) registry.screens().Extend(screen, fragment);
    }
}

}  // namespace fd
