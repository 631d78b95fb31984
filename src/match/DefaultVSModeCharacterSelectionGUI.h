// The game's versus selection panel: two card galleries, player 1's (`player1Card`) and the
// computer opponent's (`CPUCard`), each paged with its own next and previous buttons
// (stopping at either end). OnFight makes the two shown fighters player 1's and player 2's
// and shows the stage selection at once; OnBack goes back as the selection screen does.
//
// Card i of either gallery stands for fighter i of the versus-mode roster, which the panel
// takes at start. Everything else (clearing the fighters when shown, option selections
// from the framework) is the selection screen's.
#pragma once

#include <cstdint>
#include <vector>

#include "match/FighterCards.h"
#include "match/VSModeCharacterSelectionScreen.h"
#include "platform/engine/Ui.h"

namespace fd {

class DefaultVSModeCharacterSelectionGUI : public VSModeCharacterSelectionScreen {
  public:
    using VSModeCharacterSelectionScreen::VSModeCharacterSelectionScreen;

    void Start() override;

    void OnPlayerNext1();
    void OnPlayerPrev();
    void OnCPUNext1();
    void OnCPUPrev();
    void OnBack();
    void OnFight();

    // Scene settings.
    CardGallery player1Card;
    CardGallery CPUCard;
    // Each gallery's previous and next buttons, drawn dimmed at its ends. Optional.
    BehaviourRef<Button> playerPrevButton, playerNextButton, cpuPrevButton, cpuNextButton;

    std::int32_t playerPosition() const { return currentPlayerCharacter; }
    std::int32_t cpuPosition() const { return currentCPUCharacter; }

  private:
    static void Page(const CardGallery& gallery, std::int32_t& position, int step);
    void DimPagers();

    std::int32_t currentPlayerCharacter = 0;
    std::int32_t currentCPUCharacter = 0;
    std::vector<FighterDefinition*> Characters;
};

}  // namespace fd
