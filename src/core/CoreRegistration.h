// Registers the game manager with the game: the behaviour "GameManager" with its settings
// tempGold, tempEnergy, debug and setup, which the opening scene (data/scenes/Opening.json)
// carries. Called once by the app's scene assembly (app/Scenes.cpp) before the game starts.
#pragma once

namespace fd {

class GameRegistry;

void RegisterCore(GameRegistry& registry);

}  // namespace fd
