// The stage behind a fight (StageBackdrop) and its small picture on the stage selection
// (StagePreview), both drawn from the stage's art (StageArt.h). The backdrop's layers follow
// the fight's camera by their depth, the nearer ones more (the floor exactly, under the
// fighters): the fight screen sets `art` when the fight is shown and `camera` every frame.
#pragma once

#include <string>

#include "platform/engine/Ui.h"
#include "platform/framework/screens/FightCamera.h"

namespace fd {

class BehaviourCatalog;

class StageBackdrop : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    std::string art;  // the stage's drawn style (StageArt::Styles())
    FightCamera camera;
    void Draw(Renderer& renderer, const Rect& r) override;
};

class StagePreview : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    std::string art;
    void Draw(Renderer& renderer, const Rect& r) override;
};

}  // namespace fd
