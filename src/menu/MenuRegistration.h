// Registers the main menu, the daily rewards, the rate link and the store screen with the game: the
// behaviours its scene files name, its screens and its extensions of the framework's screens.
// Called once by the app's scene assembly (app/Scenes.cpp) before the game starts.
#pragma once

namespace fd {

class GameRegistry;

void RegisterMenu(GameRegistry& registry);

}  // namespace fd
