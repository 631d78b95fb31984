// Registers the fighter card views, versus selection, the victory, story completion and story
// loading screens with the game: the behaviours its scene files name, its screens and its
// extensions of the framework's screens. Called once by the app's scene assembly
// (app/Scenes.cpp) before the game starts.
#pragma once

namespace fd {

class GameRegistry;

void RegisterMatch(GameRegistry& registry);

}  // namespace fd
