// Paints the story roster's portraits ahead of the screens that show them, one a drawn frame
// from the screen's second on, while the screen it is on stands (the main menu, which the store
// opens from): the store's first frame then finds its ten tiles' portraits painted instead of
// painting them all at once under the finger. It draws nothing, and a game that never draws paints
// nothing.
#pragma once

#include <cstddef>

#include "platform/engine/Ui.h"

namespace fd {

class BehaviourCatalog;
class Framework;

class PortraitsAhead : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    explicit PortraitsAhead(Framework& framework) : framework_(framework) {}

    void Draw(Renderer& renderer, const Rect& r) override;

  private:
    Framework& framework_;
    // The roster entry to look at next; those before it are painted.
    std::size_t next_ = 0;
    bool drawn_ = false;
};

}  // namespace fd
