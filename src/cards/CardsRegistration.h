// Registers the card collection screen, stat upgrades, fusing and the card stats panel with the
// game: the behaviours its scene files name, its screens and its extensions of the framework's
// screens. Called once by the app's scene assembly (app/Scenes.cpp) before the game starts.
#pragma once

namespace fd {

class GameRegistry;

void RegisterCards(GameRegistry& registry);

}  // namespace fd
