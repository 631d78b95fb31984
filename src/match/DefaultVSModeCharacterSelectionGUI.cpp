/*
 * Lets one person pick both fighters of a versus match from two independently paged galleries.
 * Start takes the roster and shows card 0 on each side; the paging handlers move one position
 * through Page and then redraw the button states. The two positions are the shared state: they
 * choose the visible card, the dimmed buttons and, in OnFight, the roster entries handed on to the
 * match.
 */
#include "match/DefaultVSModeCharacterSelectionGUI.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SetShown.h"
#include "platform/framework/Framework.h"

namespace fd {

void DefaultVSModeCharacterSelectionGUI::Start() {
    Characters = framework().rosters().GetVersusModeRoster();
    for (const CardGallery* gallery : {&player1Card, &CPUCard}) {
        for (const ObjectRef& card : *gallery) SetShown(card, false);
    }
    currentPlayerCharacter = 0;
    currentCPUCharacter = 0;
    ShowOnlyCard(player1Card, currentPlayerCharacter);
    ShowOnlyCard(CPUCard, currentCPUCharacter);
    DimPagers();
}

// Has to follow each change of a position, since the buttons keep no link to it; Start and the
// four paging handlers call it last.
void DefaultVSModeCharacterSelectionGUI::DimPagers() {
    DimPagerButtons(playerPrevButton.Get(), playerNextButton.Get(), currentPlayerCharacter,
                    static_cast<std::int64_t>(player1Card.size()));
    DimPagerButtons(cpuPrevButton.Get(), cpuNextButton.Get(), currentCPUCharacter,
                    static_cast<std::int64_t>(CPUCard.size()));
}

// Moves one card and stops at the ends instead of wrapping round: with ten cards `last` is 9, so
// +1 at 9 stays at 9. The size is made signed before the subtraction, so an empty gallery gives -1
// and the position stays put.
void DefaultVSModeCharacterSelectionGUI::Page(const CardGallery& gallery, std::int32_t& position,
                                              int step) {
    const auto last = static_cast<std::int64_t>(gallery.size()) - 1;
    if (step > 0 && position < last) ++position;
    if (step < 0 && position > 0) --position;
    ShowOnlyCard(gallery, position);
}

void DefaultVSModeCharacterSelectionGUI::OnPlayerNext1() {
    Page(player1Card, currentPlayerCharacter, +1);
    DimPagers();
}
void DefaultVSModeCharacterSelectionGUI::OnPlayerPrev() {
    Page(player1Card, currentPlayerCharacter, -1);
    DimPagers();
}
void DefaultVSModeCharacterSelectionGUI::OnCPUNext1() {
    Page(CPUCard, currentCPUCharacter, +1);
    DimPagers();
}
void DefaultVSModeCharacterSelectionGUI::OnCPUPrev() {
    Page(CPUCard, currentCPUCharacter, -1);
    DimPagers();
}

void DefaultVSModeCharacterSelectionGUI::OnBack() {
    GoToPreviousScreen();
}

// Both positions are checked before either player is set, so a refused fight leaves the earlier
// selection untouched.
void DefaultVSModeCharacterSelectionGUI::OnFight() {
    // A gallery longer than the roster would point past it: no fight then.
    for (const std::int32_t position : {currentPlayerCharacter, currentCPUCharacter}) {
        if (position < 0 || static_cast<std::size_t>(position) >= Characters.size()) {
            Log::Error("OnFight: card " + std::to_string(position) +
                       " has no fighter in the versus roster of " +
                       std::to_string(Characters.size()));
            return;
        }
    }
    framework().rosters().SetPlayerCharacter(
        1, Characters[static_cast<std::size_t>(currentPlayerCharacter)]);
    // The positions may be equal; both players then get the same FighterDefinition pointer.
    framework().rosters().SetPlayerCharacter(
        2, Characters[static_cast<std::size_t>(currentCPUCharacter)]);
    framework().screenFlow().Show(ScreenRole::StageSelection);
}

}  // namespace fd
