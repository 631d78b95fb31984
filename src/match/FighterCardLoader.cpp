/*
 * Shows each player's fighter card by turning the fighter's name into a gallery index. Both
 * overloads of LoadPlayerCards end in the same two loads, which read the players from the
 * framework's rosters.
 */
#include "match/FighterCardLoader.h"

#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"

namespace fd {

// The screen and the two areas go unused: the cards come from the galleries held by this loader.
void FighterCardLoader::LoadPlayerCards(FrameworkScreen&, GameObject&, GameObject&) {
    LoadPlayerCards();
}

void FighterCardLoader::LoadPlayerCards() {
    if (const FighterDefinition* p1 = framework_.rosters().GetPlayerCharacter(1))
        LoadPlayer1Card(*p1);
    if (const FighterDefinition* p2 = framework_.rosters().GetPlayerCharacter(2))
        LoadPlayer2Card(*p2);
}

void FighterCardLoader::LoadPlayer1Card(const FighterDefinition& info) {
    ShowOnlyCard(player1Cards, FighterCardIndex(info.characterName));
}

void FighterCardLoader::LoadPlayer2Card(const FighterDefinition& info) {
    ShowOnlyCard(player2Cards, FighterCardIndex(info.characterName));
}

}  // namespace fd
