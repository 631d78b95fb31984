#include "cards/Fusing.h"

#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "core/MoveGroups.h"
#include "core/StatStep.h"
#include "platform/engine/Mathf.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

float FuseStep(std::int32_t fuseLevel) {
    if (fuseLevel == 1) return 10.0f;
    if (fuseLevel == 2) return 20.0f;
    return 0.0f;
}

bool FuseAtTop(const FighterDefinition& fighter) {
    return fighter.fuseLevel > 2;
}

bool FuseFighter(GameManager& manager, FighterDefinition& fighter, std::size_t offsetIndex) {
    if (offsetIndex >= kRosterSize) {
        throw std::out_of_range("fuse: roster index " + std::to_string(offsetIndex) +
                                " is outside the roster of " + std::to_string(kRosterSize));
    }
    const std::int64_t left = std::int64_t{manager.GetEnergy()} - fighter.energyNeededToFuse;
    // A negative cost (an edited save) is refused like one the wallet cannot pay.
    if (fighter.energyNeededToFuse < 0 || left < 0 || FuseAtTop(fighter)) return false;
    CheckMoveGroups(fighter);

    // The payment and the fuse are saved together, or neither is.
    return manager.Transact([&] {
        manager.SetEnergy(Mathf::SaturateToInt32(left));
        manager.SaveData();

        const float x = FuseStep(fighter.fuseLevel);
        // The step is a whole number, so the int32 offset helpers add exactly x.
        const std::int32_t step = Mathf::RoundToInt(x);
        const std::int32_t gain =
            Mathf::RoundToInt(20.0f * x + static_cast<float>(fighter.lifePoints));
        StepStats(manager, fighter, offsetIndex,
                  StatStep{.attack = step, .specialAttack = step, .toughness = step, .life = gain});
        fighter.fuseLevel += 1;
        manager.SaveCharacters();
    });
}

}  // namespace fd
