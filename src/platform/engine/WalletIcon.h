// A drawn coin (gold) or lightning bolt (energy) beside a wallet caption: it sits on the same
// object as the caption's Label, just after a left-aligned text and just before any other, a
// little smaller than the text. Both pictures are painted once and shared.
#pragma once

#include "platform/engine/Ui.h"

namespace fd {

class WalletIcon : public UiWidget {
  public:
    // The energy bolt; otherwise the gold coin.
    bool energy = false;
    void Draw(Renderer& renderer, const Rect& r) override;

    static const Texture& Coin();
    static const Texture& Bolt();
};

}  // namespace fd
