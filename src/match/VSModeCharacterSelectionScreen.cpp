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
    framework_.UnsetPlayerCharacter(1);
    framework_.UnsetPlayerCharacter(2);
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
    switch (framework_.gameMode) {
        case GameMode::StoryMode:
            return framework_.GetStoryModeRoster();
        case GameMode::TrainingRoom:
            return framework_.GetTrainingRoomRoster();
        default:
            return framework_.GetVersusModeRoster();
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
        if (framework_.GetPlayerCharacter(1) == nullptr &&
            framework_.GetPlayerCharacter(2) == nullptr) {
            GoToPreviousScreen();
            return;
        }
        if (!IsPlayer(player) || framework_.GetPlayerCharacter(player) == nullptr) return;
        PlayClip(cancelSound);
        framework_.UnsetPlayerCharacter(player);
        return;
    }
    if (!InRoster(characterIndex, list) || !IsPlayer(player)) return;
    // A chosen fighter must be deselected before another is chosen.
    if (framework_.GetPlayerCharacter(player) != nullptr) return;
    SetHoverIndex(player, characterIndex);
    FighterDefinition* fighter = list[static_cast<std::size_t>(characterIndex)];
    PlayClip(selectSound);
    if (fighter != nullptr) PlayClip(fighter->selectionSound);
    framework_.SetPlayerCharacter(player, fighter);
    if (framework_.GetPlayerCharacter(1) == nullptr) return;
    if (framework_.GetPlayerCharacter(2) != nullptr || framework_.gameMode == GameMode::StoryMode)
        GoToNextScreen();
}

void VSModeCharacterSelectionScreen::TrySelectCharacter(std::int32_t characterIndex, int player) {
    if (player != framework_.GetLocalPlayer()) return;
    framework_.GetInputController(player).RequestOptionSelection(characterIndex);
}

void VSModeCharacterSelectionScreen::TrySelectCharacter(std::int32_t characterIndex) {
    TrySelectCharacter(characterIndex, framework_.GetLocalPlayer());
}

void VSModeCharacterSelectionScreen::TrySelectCharacter() {
    const int local = framework_.GetLocalPlayer();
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
    TrySelectCharacter(-1, framework_.GetLocalPlayer());
}

// The scheduled changes call back into this screen, so they are guarded by its object: a
// screen taken down before they are due no longer changes screen.
void VSModeCharacterSelectionScreen::GoToNextScreen() {
    closing = true;
    if (framework_.gameMode == GameMode::StoryMode) {
        framework_.DelaySynchronizedAction([this] { StartStoryMode(); }, kDelayBeforeNextScreen,
                                           objectRef());
    } else {
        framework_.DelaySynchronizedAction([this] { GoToStageSelectionScreen(); },
                                           kDelayBeforeNextScreen, objectRef());
    }
}

void VSModeCharacterSelectionScreen::GoToPreviousScreen() {
    closing = true;
    const GameMode mode = framework_.gameMode;
    if (mode == GameMode::VersusMode && framework_.HasScreen(framework_.screens.versusMode)) {
        framework_.DelaySynchronizedAction([this] { GoToVersusModeScreen(); },
                                           kDelayBeforeNextScreen, objectRef());
    } else if (mode == GameMode::NetworkGame) {
        framework_.DelaySynchronizedAction([this] { GoToNetworkGameScreen(); },
                                           kDelayBeforeNextScreen, objectRef());
    } else {
        framework_.DelaySynchronizedAction([this] { GoToMainMenuScreen(); }, kDelayBeforeNextScreen,
                                           objectRef());
    }
}

void VSModeCharacterSelectionScreen::GoToMainMenuScreen() {
    closing = true;
    framework_.ShowMainMenuScreen();
}

void VSModeCharacterSelectionScreen::GoToNetworkGameScreen() {
    closing = true;
    framework_.ShowNetworkGameScreen();
}

void VSModeCharacterSelectionScreen::GoToStageSelectionScreen() {
    closing = true;
    framework_.ShowStageSelectionScreen();
}

void VSModeCharacterSelectionScreen::GoToVersusModeScreen() {
    closing = true;
    framework_.ShowVersusModeScreen();
}

void VSModeCharacterSelectionScreen::StartStoryMode() {
    closing = true;
    framework_.ShowStoryModeOpeningScreen();
}

void VSModeCharacterSelectionScreen::PlayClip(const std::string& clip) const {
    if (!clip.empty()) framework_.PlaySound(clip);
}

}  // namespace fd
