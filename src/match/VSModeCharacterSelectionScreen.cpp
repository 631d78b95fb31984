#include "match/VSModeCharacterSelectionScreen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "match/ArgumentOutOfRange.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"

namespace fd {

namespace {
bool IsPlayer(int player) {
    return player == 1 || player == 2;
}
bool InRoster(std::int32_t index, const std::vector<FighterDefinition*>& roster) {
    return index >= 0 && static_cast<std::size_t>(index) < roster.size();
}
}  // namespace

void VSModeCharacterSelectionScreen::OnShow() {
    FrameworkScreen::OnShow();
    framework().rosters().SetPlayerCharacter(1, nullptr);
    framework().rosters().SetPlayerCharacter(2, nullptr);
    SetHoverIndex(1, 0);
    // The last fighter; an empty roster asks for -1, which is refused.
    const std::size_t count = GetSelectableCharacters().size();
    SetHoverIndex(2, static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX)) - 1);
}

void VSModeCharacterSelectionScreen::OnOptionSelected(int player, int option) {
    OnCharacterSelectionAllowed(option, player);
}

std::int32_t VSModeCharacterSelectionScreen::GetHoverIndex(int player) const {
    if (player == 1) return p1HoverIndex;
    if (player == 2) return p2HoverIndex;
    throw ArgumentOutOfRange("player", "no player " + std::to_string(player));
}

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
    if (!InRoster(characterIndex, list) || !IsPlayer(player)) return;
    // A chosen fighter must be deselected before another is chosen.
    if (framework().rosters().GetPlayerCharacter(player) != nullptr) return;
    SetHoverIndex(player, characterIndex);
    FighterDefinition* fighter = list[static_cast<std::size_t>(characterIndex)];
    PlayClip(selectSound);
    if (fighter != nullptr) PlayClip(fighter->selectionSound);
    framework().rosters().SetPlayerCharacter(player, fighter);
    if (framework().rosters().GetPlayerCharacter(1) == nullptr) return;
    if (framework().rosters().GetPlayerCharacter(2) != nullptr ||
        framework().gameMode == GameMode::StoryMode)
        GoToNextScreen();
}

void VSModeCharacterSelectionScreen::TrySelectCharacter(std::int32_t characterIndex, int player) {
    if (player != framework().GetLocalPlayer()) return;
    framework().GetInputController(player).RequestOptionSelection(characterIndex);
}

void VSModeCharacterSelectionScreen::TrySelectCharacter(std::int32_t characterIndex) {
    TrySelectCharacter(characterIndex, framework().GetLocalPlayer());
}

void VSModeCharacterSelectionScreen::TrySelectCharacter() {
    const int local = framework().GetLocalPlayer();
    if (local == 1) {
        TrySelectCharacter(p1HoverIndex, 1);
    } else if (local == 2) {
        TrySelectCharacter(p2HoverIndex, 2);
    }
}

void VSModeCharacterSelectionScreen::TryDeselectCharacter(int player) {
    TrySelectCharacter(-1, player);
}

void VSModeCharacterSelectionScreen::TryDeselectCharacter() {
    TrySelectCharacter(-1, framework().GetLocalPlayer());
}

// The scheduled changes call back into this screen, so they are guarded by its object: a
// screen taken down before they are due no longer changes screen.
void VSModeCharacterSelectionScreen::GoToNextScreen() {
    closing = true;
    if (framework().gameMode == GameMode::StoryMode) {
        framework().delayedActions().DelaySynchronizedAction([this] { StartStoryMode(); },
                                                             kDelayBeforeNextScreen, objectRef());
    } else {
        framework().delayedActions().DelaySynchronizedAction([this] { GoToStageSelectionScreen(); },
                                                             kDelayBeforeNextScreen, objectRef());
    }
}

void VSModeCharacterSelectionScreen::GoToPreviousScreen() {
    closing = true;
    const GameMode mode = framework().gameMode;
    if (mode == GameMode::VersusMode &&
        framework().screenFlow().HasScreen(ScreenRole::VersusMode)) {
        framework().delayedActions().DelaySynchronizedAction([this] { GoToVersusModeScreen(); },
                                                             kDelayBeforeNextScreen, objectRef());
    } else if (mode == GameMode::NetworkGame) {
        framework().delayedActions().DelaySynchronizedAction([this] { GoToNetworkGameScreen(); },
                                                             kDelayBeforeNextScreen, objectRef());
    } else {
        framework().delayedActions().DelaySynchronizedAction([this] { GoToMainMenuScreen(); },
                                                             kDelayBeforeNextScreen, objectRef());
    }
}

void VSModeCharacterSelectionScreen::GoToMainMenuScreen() {
    closing = true;
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

void VSModeCharacterSelectionScreen::GoToNetworkGameScreen() {
    closing = true;
    framework().screenFlow().Show(ScreenRole::NetworkGame);
}

void VSModeCharacterSelectionScreen::GoToStageSelectionScreen() {
    closing = true;
    framework().screenFlow().Show(ScreenRole::StageSelection);
}

void VSModeCharacterSelectionScreen::GoToVersusModeScreen() {
    closing = true;
    framework().screenFlow().Show(ScreenRole::VersusMode);
}

void VSModeCharacterSelectionScreen::StartStoryMode() {
    closing = true;
    framework().screenFlow().Show(ScreenRole::StoryModeOpening);
}

void VSModeCharacterSelectionScreen::PlayClip(const std::string& clip) const {
    if (!clip.empty()) framework().audio().PlaySound(clip);
}

}  // namespace fd
