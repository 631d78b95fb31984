// What a game subsystem registers itself with: its behaviours (by name, with settings and
// operations, for scene files), its screens (each for the role it fills in the framework's
// flows, if any), and its extensions of the framework's screens.
// Each subsystem has one registration function, called by the app's scene assembly
// (app/Scenes.cpp) before the game starts:
//
//   void RegisterCards(GameRegistry& registry) {
//       registry.behaviours().Add<CharacterPool>("CharacterPool")
//           .Operation("OnNext", &CharacterPool::OnNext);
//       registry.screens().Register("CharacterPool", "cards/CharacterPool.json",
//                                   ScreenRole::CharacterSelection);
//   }
#pragma once

#include "platform/framework/Framework.h"
#include "platform/framework/ScreenRegistry.h"
#include "platform/scene/BehaviourCatalog.h"
#include "platform/scene/SceneLibrary.h"

namespace fd {

class GameRegistry {
  public:
    explicit GameRegistry(Framework& framework) : framework_(framework) {}

    Framework& framework() const { return framework_; }
    BehaviourCatalog& behaviours() const { return framework_.behaviours(); }
    ScreenRegistry& screens() const { return framework_.screenRegistry(); }
    SceneLibrary& scenes() const { return framework_.scenes(); }

  private:
    Framework& framework_;
};

}  // namespace fd
