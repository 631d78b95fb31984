// Registers the game manager and the save files with the game: the behaviours its scene files name,
// its screens and its extensions of the framework's screens. Called once by the app's scene
// assembly (app/Scenes.cpp) before the game starts.
#pragma once

namespace fd {

class GameRegistry;

void RegisterCore(GameRegistry& registry);

}  // namespace fd
