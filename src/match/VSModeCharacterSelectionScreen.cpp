/*
 * Lets two players hover over, choose and cancel fighters, and leaves once the choice is complete.
 * The TrySelect and TryDeselect methods only send a request to the local player's input
 * controller; the choice itself is made in OnCharacterSelectionAllowed, which OnOptionSelected
 * calls. Chosen fighters are kept in the framework's rosters, hover positions in this screen. A
 * negative index means cancel throughout, and `closing` blocks further hovering and choosing.
 */
#include "match/VSModeCharacterSelectionScreen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "match/ArgumentOutOfRange.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/Leaving.h"

namespace fd {

namespace {
bool IsPlayer(int player) {
    return player == 1 || player == 2;
}
bool InRoster(std::int32_t index, const std::vector<FighterDefinition*>& roster) {
    return index >= 0 && static_cast<std::size_t>(index) < roster.size();
}
}  // namespace

// Clears both choices first, as a fighter left from an earlier match would count as already chosen
// and block a new selection.
void VSModeCharacterSelectionScreen::OnShow() {
    FrameworkScreen::OnShow();
    framework().rosters().SetPlayerCharacter(1, nullptr);
    framework().rosters().SetPlayerCharacter(2, nullptr);
    SetHoverIndex(1, 0);
    // The last fighter; an empty roster asks for -1, which is refused.
    const std::size_t count = GetSelectableCharacters().size();
    // With ten fighters player 2 starts on index 9. The count is capped at INT32_MAX so that the
    // cast cannot overflow.
    SetHoverIndex(2, static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX)) - 1);
}

void VSModeCharacterSelectionScreen::OnOptionSelected(int player, int option) {
    // The two arguments change places here. Both are integers, so the compiler would not notice a
    // mix-up.
    OnCharacterSelectionAllowed(option, player);
}

// Throws for a player other than 1 or 2, whereas SetHoverIndex ignores one.
std::int32_t VSModeCharacterSelectionScreen::GetHoverIndex(int player) const {
    if (player == 1) return p1HoverIndex;
    if (player == 2) return p2HoverIndex;
    throw ArgumentOutOfRange("player", "no player " + std::to_string(player));
}

// Hovering and choosing both index into this list, so an index has meaning only for the current
// game mode. Modes without a case of their own, network games among them, use the versus roster.
std::vector<FighterDefinition*> VSModeCharacterSelectionScreen::GetSelectableCharacters() const {
    switch (framework().gameMode) {
        case GameMode::StoryMode:
            return framework().rosters().GetStoryModeRoster();
        case GameMode::TrainingRoom:
            return framework().rosters().GetTrainingRoomRoster();
        default:
            return framework().rosters().GetVersusModeRoster();
    }
}

void VSModeCharacterSelectionScreen::SetHoverIndex(int player, std::int32_t characterIndex) {
    // A refused index leaves the previous hover position in place.
    if (closing || !InRoster(characterIndex, GetSelectableCharacters())) return;
    if (player == 1) {
        p1HoverIndex = characterIndex;
    } else if (player == 2) {
        p2HoverIndex = characterIndex;
    }
}

void VSModeCharacterSelectionScreen::OnCharacterSelectionAllowed(std::int32_t characterIndex,
                                                                 int player) {
    if (closing) return;
    const std::vector<FighterDefinition*> list = GetSelectableCharacters();
    // A cancel has three outcomes. With nobody chosen it leaves the screen, whichever player
    // asked; a player without a fighter is otherwise ignored; a player with one loses it. So if
    // only player 1 has chosen, a cancel by player 2 does nothing, one by player 1 clears the
    // choice, and the next from either goes back.
    if (characterIndex < 0) {
        if (framework().rosters().GetPlayerCharacter(1) == nullptr &&
            framework().rosters().GetPlayerCharacter(2) == nullptr) {
            GoToPreviousScreen();
            return;
        }
        if (!IsPlayer(player) || framework().rosters().GetPlayerCharacter(player) == nullptr)
            return;
        PlayClip(cancelSound);
        framework().rosters().SetPlayerCharacter(player, nullptr);
        return;
    }
    // Nothing here compares the two players' choices, so both may take the same fighter.
    if (!InRoster(characterIndex, list) || !IsPlayer(player)) return;
    // A chosen fighter must be deselected before another is chosen.
    if (framework().rosters().GetPlayerCharacter(player) != nullptr) return;
    SetHoverIndex(player, characterIndex);
    FighterDefinition* fighter = list[static_cast<std::size_t>(characterIndex)];
    PlayClip(selectSound);
    if (fighter != nullptr) PlayClip(fighter->selectionSound);
    // Stored before the checks below, which read the rosters to see whether the choice is
    // complete. A null roster entry stores null and so still counts as no choice.
    framework().rosters().SetPlayerCharacter(player, fighter);
    // Player 1 is needed in every mode. Story mode then goes on at once, while the others also
    // wait for player 2, in whichever order the two choose.
    if (framework().rosters().GetPlayerCharacter(1) == nullptr) return;
    if (framework().rosters().GetPlayerCharacter(2) != nullptr ||
        framework().gameMode == GameMode::StoryMode)
        GoToNextScreen();
}

void VSModeCharacterSelectionScreen::TrySelectCharacter(std::int32_t characterIndex, int player) {
    // Requests for anyone but the local player are dropped, so one machine cannot choose for the
    // other side through this path.
    if (player != framework().GetLocalPlayer()) return;
    framework().GetInputController(player).RequestOptionSelection(characterIndex);
}

void VSModeCharacterSelectionScreen::TrySelectCharacter(std::int32_t characterIndex) {
    TrySelectCharacter(characterIndex, framework().GetLocalPlayer());
}

// Chooses the fighter under the local player's hover position; a local player number other than 1
// or 2 does nothing.
void VSModeCharacterSelectionScreen::TrySelectCharacter() {
    const int local = framework().GetLocalPlayer();
    if (local == 1) {
        TrySelectCharacter(p1HoverIndex, 1);
    } else if (local == 2) {
        TrySelectCharacter(p2HoverIndex, 2);
    }
}

void VSModeCharacterSelectionScreen::TryDeselectCharacter(int player) {
    // -1 travels the same path as a choice and reaches the cancel branch of
    // OnCharacterSelectionAllowed.
    TrySelectCharacter(-1, player);
}

void VSModeCharacterSelectionScreen::TryDeselectCharacter() {
    TrySelectCharacter(-1, framework().GetLocalPlayer());
}

void VSModeCharacterSelectionScreen::GoToNextScreen() {
    // The mode is read now and captured, so a change of mode during the delay does not alter the
    // destination.
    const bool story = framework().gameMode == GameMode::StoryMode;
    LeaveAfter(framework(), closing, kDelayBeforeNextScreen, objectRef(),
               [this, story] { story ? StartStoryMode() : GoToStageSelectionScreen(); });
}

void VSModeCharacterSelectionScreen::GoToPreviousScreen() {
    using S = VSModeCharacterSelectionScreen;
    const GameMode mode = framework().gameMode;
    // The main menu is the fallback: story mode, the training room and a versus game without a
    // versus-mode screen all end there.
    void (S::*back)() = &S::GoToMainMenuScreen;
    if (mode == GameMode::VersusMode && framework().screenFlow().HasScreen(ScreenRole::VersusMode))
        back = &S::GoToVersusModeScreen;
    else if (mode == GameMode::NetworkGame)
        back = &S::GoToNetworkGameScreen;
    LeaveAfter(framework(), closing, kDelayBeforeNextScreen, objectRef(),
               [this, back] { (this->*back)(); });
}

void VSModeCharacterSelectionScreen::GoToMainMenuScreen() {
    LeaveFor(framework(), closing, ScreenRole::MainMenu);
}

void VSModeCharacterSelectionScreen::GoToNetworkGameScreen() {
    LeaveFor(framework(), closing, ScreenRole::NetworkGame);
}

void VSModeCharacterSelectionScreen::GoToStageSelectionScreen() {
    LeaveFor(framework(), closing, ScreenRole::StageSelection);
}

void VSModeCharacterSelectionScreen::GoToVersusModeScreen() {
    LeaveFor(framework(), closing, ScreenRole::VersusMode);
}

void VSModeCharacterSelectionScreen::StartStoryMode() {
    LeaveFor(framework(), closing, ScreenRole::StoryModeOpening);
}

void VSModeCharacterSelectionScreen::PlayClip(const std::string& clip) const {
    if (!clip.empty()) framework().audio().PlaySound(clip);
}

}  // namespace fd
