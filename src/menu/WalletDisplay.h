// Shows the game manager's wallet (gold and energy, as held in memory) on two labels and
// keeps them current: a label's text is rewritten only when its value changed, so a steady
// frame writes nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Ui.h"

namespace fd {

class WalletDisplay : public Behaviour {
  public:
    BehaviourRef<Label> coin;
    BehaviourRef<Label> energy;

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
    std::optional<std::int32_t> shownGold_;
    std::optional<std::int32_t> shownEnergy_;
};

}  // namespace fd
