// Paints the game's art ahead of the screens that show it, one piece a drawn frame from the
// screen's second frame on, while the screen it is on stands: first the story roster's
// portraits, then each stage's layers and preview. On the main menu (the store opens from it),
// the card collection (the story's opening with its three rivals and its stage) and the versus
// selection (the stage selection), the next screen's first frame then finds its art painted
// instead of painting it all at once under the finger. It draws nothing, and a game that never
// draws paints nothing.
#pragma once

#include <cstddef>

#include "platform/engine/Ui.h"

namespace fd {

class BehaviourCatalog;
class Framework;

class ArtAhead : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    explicit ArtAhead(Framework& framework) : framework_(framework) {}

    void Draw(Renderer& renderer, const Rect& r) override;

  private:
    Framework& framework_;
    // The roster entry to look at next; those before it are painted. Then the stage.
    std::size_t nextFighter_ = 0;
    int nextStage_ = 1;
    bool drawn_ = false;
};

}  // namespace fd
