#include "platform/framework/screens/PlayerPortrait.h"

#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void PlayerPortrait::Register(BehaviourCatalog& catalog) {
    catalog.Add<PlayerPortrait>("PlayerPortrait")
        .Setting("player", &PlayerPortrait::player)
        .Setting("color", &PlayerPortrait::color)
        .Setting("backdrop", &PlayerPortrait::backdrop)
        .Setting("mirrored", &PlayerPortrait::mirrored);
}

void PlayerPortrait::OnEnable() {
    // A player other than 1 or 2 has no fighter: an empty backdrop.
    Show(framework_.rosters().GetPlayerCharacter(player));
}

}  // namespace fd
