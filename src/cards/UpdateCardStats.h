// The card stats panel: sits on a fighter's card object and shows one fighter's attack,
// special-attack and toughness figures, life points and fuse level (and, where the card has
// both wallet labels, the wallet's gold and energy).
//
// At start it finds the fighter named `characterName` (when empty: named as the card object)
// in the story-mode roster. Whoever shows
// the card sends the card object the message "LoadData" with a FighterDefinition* (a const
// one will do); the panel then shows that fighter, whichever it is. OnFuse(no) fuses roster
// entry `no` by the fusing rule (cards/Fusing.h) and books it at index `no`.
//
// Besides the labels of the panel itself, a card may assign `nameText` (the fighter's name)
// and `cardFrame` (an image tinted in the fighter's colour).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace fd {

class Framework;
class Image;
class FighterPortrait;
class Label;
struct FighterDefinition;

class UpdateCardStats : public Behaviour {
  public:
    static constexpr const char* kMessage = "LoadData";

    explicit UpdateCardStats(Framework& framework);

    BehaviourRef<Label> attackText;
    BehaviourRef<Label> specialAttackText;
    BehaviourRef<Label> toughnessText;
    BehaviourRef<Label> healthPoint;
    BehaviourRef<Label> fuseLevel;
    std::string characterName;
    BehaviourRef<Label> coin;
    BehaviourRef<Label> energy;
    std::vector<FighterDefinition*> characters;

    BehaviourRef<Label> nameText;
    BehaviourRef<Image> cardFrame;
    // Shows the fighter's face (optional).
    BehaviourRef<FighterPortrait> portrait;

    void Start() override;
    // Fetches the roster again and shows the fighter named characterName.
    void UpdateData();
    // Fuses roster entry `no`. An index outside the roster throws std::out_of_range with
    // nothing changed or spent.
    void OnFuse(std::int32_t no);

  private:
    void LoadData(const FighterDefinition& info);
    void ShowOwnFighter();

    Framework& framework_;
};

}  // namespace fd
