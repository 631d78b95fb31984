// Registers the swipe control, the credits display and the small behaviours with the game (the
// names its scene files use) and fills the framework's credits screen with the scrolling
// credit pages (data/scenes/widgets/CreditsPages.json). Called once by the app's scene
// assembly (app/Scenes.cpp) before the game starts.
#pragma once

#include <functional>
#include <string>

#include "platform/render/Renderer.h"

namespace fd {

class GameRegistry;

// Reads an image of the game's assets ("credits/page0.png") into a texture; nullptr when it
// cannot (the caller has said why). The game reads no image format itself: the app does.
using ImageLoader = std::function<TexturePtr(const std::string& file)>;

// Without a loader the pages named by scene files stay empty, and the display says so.
void RegisterWidgets(GameRegistry& registry, ImageLoader loadImage = {});

// Lets the galleries of the other subsystems' screens page by finger, for those registered:
// the card collection (data/scenes/widgets/CardSwipe.json) and the versus selection's two
// sides (VersusSwipe.json). Called after the subsystems that own those screens registered.
void AddGallerySwipes(GameRegistry& registry);

}  // namespace fd
