// The store screen: the wallet, a character panel with one card per fighter labelled with
// its fuse price in energy, and a purchase panel, with a tab for each. Touching a card shows
// that fighter's level and experience bar. The purchase panel's buy button shows a message
// for 2 s: the store takes no payment and changes neither the wallet nor any fighter. The
// back button returns to the main menu and saves nothing.
//
// Each showing reloads the wallet file, so the store shows the wallet as last saved, fetches
// the story-mode roster and fills the labels; the panels keep the visibility the scene gives
// them. The card handlers read the roster by fixed index (Zahak 0 ... Vodidav 9), whatever
// name the entry carries; the price labels are matched by name, and a fighter missing from
// the roster leaves its label with the scene's text. A FighterPortrait beside a price label
// (on the same card) shows that fighter's portrait.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "menu/StoreManager.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

namespace fd {

struct FighterDefinition;

class DefaultStoreManager : public StoreManager {
  public:
    static constexpr double kMessageSeconds = 2.0;

    explicit DefaultStoreManager(Framework& framework) : StoreManager(framework) {}

    // Screen sound settings; the store plays none of them.
    std::string onLoadSound;
    std::string music;
    std::string selectSound;
    std::string cancelSound;
    bool stopPreviousSoundEffectsOnLoad = false;
    float delayBeforePlayingMusic = 0.1f;

    // Scene references.
    ObjectRef characterPanel;
    ObjectRef IAPPanel;
    ObjectRef characterSelection;
    ObjectRef IAPSelection;
    BehaviourRef<Label> coin;
    BehaviourRef<Label> energy;
    BehaviourRef<Label> buyZahakFuse;
    BehaviourRef<Label> buyRainaFuse;
    BehaviourRef<Label> buyFlinsFuse;
    BehaviourRef<Label> buyTaniaFuse;
    BehaviourRef<Label> buyShaktiFuse;
    BehaviourRef<Label> buyTulipFuse;
    BehaviourRef<Label> buyTattooFuse;
    BehaviourRef<Label> buyImaniFuse;
    BehaviourRef<Label> buyJolieFuse;
    BehaviourRef<Label> buyVodidavFuse;
    BehaviourRef<Label> level;
    BehaviourRef<Slider> xpSlider;
    ObjectRef MessagePanel;
    // Names the fighter whose level and bar are shown (optional).
    BehaviourRef<Label> selectedFighter;
    // The story-mode roster, fetched when the screen is shown.
    std::vector<FighterDefinition*> characters;

    void OnShow() override;

    void OnTouchCharacters();
    void OnTouchIAP();
    void OnClickZahakCard() { ShowFighter(0); }
    void OnClickRainaCard() { ShowFighter(1); }
    void OnClickFlinsCard() { ShowFighter(2); }
    void OnClickTaniaCard() { ShowFighter(3); }
    void OnClickShaktiCard() { ShowFighter(4); }
    void OnClickTulipCard() { ShowFighter(5); }
    void OnClickTattooCard() { ShowFighter(6); }
    void OnClickImaniCard() { ShowFighter(7); }
    void OnClickJolieCard() { ShowFighter(8); }
    void OnClickVodidavCard() { ShowFighter(9); }
    // Shows the message panel; it hides 2 s after this press, whatever later presses do.
    void IAPBuy();
    // The wallet labels from the wallet in memory.
    void UpdateCurrency();
    void OnBack();

  private:
    // The card handlers: reload the wallet, then show roster entry k's level and bar. An
    // entry the roster does not have (a shorter roster, or the screen never shown) leaves
    // the level and bar as they are and logs an error.
    void ShowFighter(std::size_t k);
    void ShowProgress(const FighterDefinition& fighter);
    BehaviourRef<Label>* PriceLabel(std::size_t index);
    void ShowPortrait(std::size_t index, const FighterDefinition& fighter);
    Routine HideMessageLater();
};

}  // namespace fd
