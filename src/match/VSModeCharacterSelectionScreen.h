// The versus-mode selection screen: the fighters of the next match are chosen here, one for
// player 1 and one for player 2. The framework hands it option selections (a fighter index
// and a player number); each selects (index >= 0) or deselects (index < 0) that player's
// fighter in the selectable roster of the current game mode, with a select or cancel sound.
// Once the fighters are complete the screen moves on 0.8 s later: to the stage selection,
// or in story mode to the story opening. Deselecting while nobody has a fighter goes back
// (versus-mode screen, network-game screen or main menu, by game mode).
//
// After the first screen change has started (`closing`), selections and hover changes are
// ignored until the screen is taken down.
//
// The operations that derived screens may replace are virtual, and the screen's own calls go
// through them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/FrameworkScreen.h"

namespace fd {

struct FighterDefinition;

class VSModeCharacterSelectionScreen : public FrameworkScreen {
  public:
    static constexpr double kDelayBeforeNextScreen = 0.8;

    explicit VSModeCharacterSelectionScreen(Framework& framework) : FrameworkScreen(framework) {}

    // Clip names; empty plays nothing.
    std::string selectSound;
    std::string cancelSound;

    void OnShow() override;
    void OnOptionSelected(int player, int option) override;

    // Player 1's or 2's hover position; any other player throws ArgumentOutOfRange
    // naming "player".
    virtual std::int32_t GetHoverIndex(int player) const;
    // The story-mode roster in story mode, the training-room roster in training, else the
    // versus-mode roster.
    virtual std::vector<FighterDefinition*> GetSelectableCharacters() const;
    virtual void GoToPreviousScreen();
    virtual void OnCharacterSelectionAllowed(std::int32_t characterIndex, int player);
    virtual void SetHoverIndex(int player, std::int32_t characterIndex);
    // Asks the player's input controller for the option (local player only); the selection
    // happens when the framework delivers it back.
    virtual void TrySelectCharacter(std::int32_t characterIndex, int player);
    void TrySelectCharacter(std::int32_t characterIndex);
    // The local player's hovered fighter.
    void TrySelectCharacter();
    void TryDeselectCharacter(int player);
    void TryDeselectCharacter();

    bool isClosing() const { return closing; }

  protected:
    virtual void GoToNextScreen();
    void GoToMainMenuScreen();
    void GoToNetworkGameScreen();
    void GoToStageSelectionScreen();
    void GoToVersusModeScreen();
    void StartStoryMode();

    std::int32_t p1HoverIndex = 0;
    std::int32_t p2HoverIndex = 0;
    bool closing = false;

  private:
    void PlayClip(const std::string& clip) const;
};

}  // namespace fd
