// The stage behind a fight (StageBackdrop) and its small picture on the stage selection
// (StagePreview), both drawn from the stage's art (StageArt.h). The backdrop's layers shift a
// little with the fighters, the nearer ones more: the fight screen sets `art` when the fight
// is shown and `focus` (the canvas x the fighters are around) every frame.
#pragma once

#include <string>

#include "platform/engine/Ui.h"

namespace fd {

class BehaviourCatalog;

class StageBackdrop : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    std::string art;  // the stage's drawn style (StageArt::Styles())
    float focus = kCanvasWidth * 0.5f;
    void Draw(Renderer& renderer, const Rect& r) override;
};

class StagePreview : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    std::string art;
    void Draw(Renderer& renderer, const Rect& r) override;
};

}  // namespace fd
