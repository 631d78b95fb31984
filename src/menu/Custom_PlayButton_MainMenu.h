// The main menu's opening and its daily reward.
//
// The first visit of the main menu in a run opens with the title, two title figures and the
// Play button. Play slides the figures off to the sides and eases the title to its final
// place; 1.5 s later the menu buttons and the store button appear and the daily-rewards
// panel opens when a day or more has passed since it last opened; 1.0 s after that the
// figures are hidden. Later visits in the same run show the finished menu at once.
//
// The panel offers 3 energy through five day buttons, of which exactly one can be pressed:
// the one of `day`, which then moves on (1, 2, ... 5, 6 -> day1 again, then 1 ...). `day`
// lives with the menu and starts again each time the menu is built.
//
// The time of the last showing is kept under the preference "StringDate" in the regional
// text form (RegionalDateFormat). A stored text that cannot be read back (the regional
// settings changed, a damaged preference file) counts as due: the panel opens and the
// current time replaces it, with a warning in the log.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

namespace fd {

class Framework;

class Custom_PlayButton_MainMenu : public Behaviour {
  public:
    static constexpr const char* kStringDateKey = "StringDate";
    static constexpr const char* kMainMenuOnceKey = "MainMenuOnce";
    // Set when the panel opens, removed by the save of the claim: a reward opened stays due
    // until it is claimed, across restarts, whatever the date.
    static constexpr const char* kRewardDueKey = "DailyRewardDue";
    static constexpr std::int32_t kDailyEnergy = 3;
    static constexpr double kRevealDelay = 1.5;
    static constexpr double kHideFiguresDelay = 1.0;
    static constexpr float kFigureSpeed = 100.0f;
    static constexpr float kTitleScale = 1.2f;

    explicit Custom_PlayButton_MainMenu(Framework& framework) : framework_(framework) {}

    // Scene references.
    ObjectRef GameTitle;
    ObjectRef StoryModeButton;
    ObjectRef FightModeButton;
    ObjectRef OptionButton;
    ObjectRef CreditsButton;
    ObjectRef ExitButton;
    ObjectRef PlayButton;
    ObjectRef StoreButton;
    ObjectRef TitleNewPos;
    ObjectRef DailyRewards;
    BehaviourRef<Button> day1;
    BehaviourRef<Button> day2;
    BehaviourRef<Button> day3;
    BehaviourRef<Button> day4;
    BehaviourRef<Button> day5;
    ObjectRef ZovozObject;
    ObjectRef RuzezObject;
    // The reward day whose button the panel enables next.
    std::int32_t day = 1;
    BehaviourRef<Animator> Anim;
    bool StartMoving = false;
    bool ShowMenuItems = false;
    // Further objects of the ready menu (the wallet, the rate button), shown and hidden
    // together with the store button.
    std::vector<ObjectRef> menuExtras;

    // Bound to the Play button.
    void OnPlayPressed();
    // Bound to the store button.
    void GotoStore();
    // Called by the reveal routine: opens the panel when due.
    void ShowRewardPanel();
    // Bound to the day buttons: +3 energy, saved, panel closed.
    void ClaimRewards();

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

  private:
    Routine Reveal();
    // The celebration of a claim that was saved.
    void Celebrate(std::int32_t before, std::int32_t after);
    void SetMenuItemsShown(bool shown);

    Framework& framework_;
};

}  // namespace fd
