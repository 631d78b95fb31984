/*
 * Runs the main menu's opening and hands out the daily reward. Start picks the opening or the
 * finished menu from the framework's `once` flag. OnPlayPressed sets StartMoving, which Update
 * reads each frame, and starts Reveal, which sets ShowMenuItems and tries the reward panel.
 * Whether a reward is due is kept in two preferences, a due mark and a date, both written when the
 * panel opens; ClaimRewards removes the mark in the same transaction that adds the energy.
 */
#include "menu/Custom_PlayButton_MainMenu.h"

#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "menu/RegionalDateFormat.h"
#include "menu/RewardCelebration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SetShown.h"
#include "platform/framework/Framework.h"
#include "platform/io/LocalClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/PrintableText.h"

namespace fd {

void Custom_PlayButton_MainMenu::Start() {
    // The flag lives in the framework and not in this object, so a menu built again in the same
    // run finds it cleared and goes straight to the finished state below.
    if (framework_.once) {
        framework_.once = false;
        SetShown(PlayButton, true);
        SetMenuItemsShown(false);
        return;
    }
    SetShown(ZovozObject, false);
    SetShown(PlayButton, false);
    SetShown(RuzezObject, false);
    SetMenuItemsShown(true);
    GameObject* title = GameTitle.Get();
    const GameObject* target = TitleNewPos.Get();
    if (title != nullptr) {
        // Without a target the title keeps its place but still gets its final size.
        if (target != nullptr) title->SetWorldPosition(target->WorldPosition());
        title->transform.localScale = {kTitleScale, kTitleScale, kTitleScale};
    }
}

void Custom_PlayButton_MainMenu::Update() {
    if (StartMoving) {
        const float dt = static_cast<float>(engine().time().deltaTime());
        // Speed times frame time keeps the slide independent of the frame rate: at dt 0.02 each
        // figure moves 2 units, one to each side.
        if (GameObject* zovoz = ZovozObject.Get()) zovoz->Translate({-kFigureSpeed * dt, 0, 0});
        if (GameObject* ruzez = RuzezObject.Get()) ruzez->Translate({kFigureSpeed * dt, 0, 0});
        SetShown(PlayButton, false);
        GameObject* title = GameTitle.Get();
        const GameObject* target = TitleNewPos.Get();
        if (title != nullptr) {
            if (target != nullptr) {
                const Vec3 from = title->WorldPosition();
                const Vec3 to = target->WorldPosition();
                // The title covers the fraction dt of the distance still left, so it slows down as
                // it arrives: with dt 0.02 and 100 units to go it moves 2, then 1.96. The clamp
                // stops a frame longer than one second from carrying it past the target.
                const float t = Mathf::Clamp01(dt);
                title->SetWorldPosition({Mathf::Lerp(from.x, to.x, t), Mathf::Lerp(from.y, to.y, t),
                                         Mathf::Lerp(from.z, to.z, t)});
            }
            title->transform.localScale = {kTitleScale, kTitleScale, kTitleScale};
        }
    }
    if (ShowMenuItems) SetMenuItemsShown(true);
}

void Custom_PlayButton_MainMenu::OnPlayPressed() {
    StartMoving = true;
    StartRoutine(Reveal());
}

Routine Custom_PlayButton_MainMenu::Reveal() {
    co_await WaitForSeconds(kRevealDelay);
    // Set ahead of the panel, because ShowRewardPanel throws when a service is missing and the
    // flag for the buttons is then already up.
    ShowMenuItems = true;
    ShowRewardPanel();
    // Counted from the reveal, so the figures go 2.5 s after Play was pressed.
    co_await WaitForSeconds(kHideFiguresDelay);
    SetShown(RuzezObject, false);
    SetShown(ZovozObject, false);
}

void Custom_PlayButton_MainMenu::ShowRewardPanel() {
    PreferenceStore* preferences = framework_.services().preferences;
    const LocalClock* clock = framework_.services().localClock;
    if (preferences == nullptr || clock == nullptr) {
        throw std::logic_error("the daily reward needs the preference store and the local clock");
    }
    const RegionalDateFormat& format = RegionalDateFormat::FromEnvironment();
    const LocalDateTime now = clock->Now();
    // The due mark is tested first and outranks the date. Without it, a readable date less than
    // one whole day back ends the call, while an unreadable date or none at all counts as due.
    if (preferences->HasKey(kRewardDueKey)) {
        // Opened before and never claimed: it is still there to claim.
    } else if (preferences->HasKey(kStringDateKey)) {
        const std::string stored = preferences->GetString(kStringDateKey);
        if (const auto last = format.Parse(stored)) {
            if (WholeDaysBetween(*last, now) < 1) return;
        } else {
            // The text comes from the preference file: shown by code, never raw.
            Log::Warning("the last daily reward's date \"" + PrintableText(stored) +
                         "\" cannot be read; the reward is due");
        }
    } else {
        Log::Debug("Once");
    }
    // A reward shown again unclaimed keeps the date of its first opening, so the wait for the next
    // one runs from there and not from the claim.
    if (!preferences->HasKey(kRewardDueKey)) {
        // Due first: a kill between the two writes leaves the reward due, never lost.
        preferences->SetInt(kRewardDueKey, 1);
        preferences->SetString(kStringDateKey, format.Format(now));
    }

    SetShown(DailyRewards, true);
    const BehaviourRef<Button>* days[] = {&day1, &day2, &day3, &day4, &day5};
    // `day` can be set by the scene, so it may arrive out of range: 0 and 9 both enable day1, and
    // one button can still be pressed.
    const std::int32_t enabled = day >= 1 && day <= 5 ? day : 1;
    for (std::int32_t i = 1; i <= 5; ++i) {
        if (Button* b = days[i - 1]->Get()) b->interactable = i == enabled;
    }
    day = day <= 5 ? day + 1 : 1;
}

void Custom_PlayButton_MainMenu::ClaimRewards() {
    GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr) throw std::logic_error("the daily reward needs the game manager");
    // The energy and the end of the reward's due mark are saved together. A claim that could
    // not be saved still closes the panel (the failure is told on screen); the reward stays
    // due and is offered again at the next start.
    const std::int32_t before = manager->GetEnergy();
    // Were the energy and the mark saved apart, a kill between the two could pay the reward and
    // leave it due, to be claimed a second time.
    const bool saved = manager->Transact([&] {
        // A wallet at the top of the int32 range stays there rather than wrapping negative.
        manager->SetEnergy(Mathf::SaturatingAdd(manager->GetEnergy(), kDailyEnergy));
        manager->SaveData();
        manager->DeletePreferenceWithSave(kRewardDueKey);
    });
    // The energy is read back and not computed as before + 3, so a wallet that hit its ceiling
    // celebrates the amount it really holds.
    if (saved) Celebrate(before, manager->GetEnergy());
    SetShown(DailyRewards, false);
}

void Custom_PlayButton_MainMenu::Celebrate(std::int32_t before, std::int32_t after) {
    auto* celebration = gameObject().GetBehaviour<RewardCelebration>();
    if (celebration == nullptr) return;
    // From the day that could be claimed (the one pressed), else the middle of the panel.
    const GameObject* from = DailyRewards.Get();
    // ShowRewardPanel leaves a single day button interactable, which is how the pressed one is
    // recognised here.
    for (const BehaviourRef<Button>* d : {&day1, &day2, &day3, &day4, &day5}) {
        if (const Button* b = d->Get(); b != nullptr && b->interactable) from = &b->gameObject();
    }
    Vec2 at{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f};
    if (from != nullptr) {
        const Rect r = from->WorldRect();
        // Takes the rectangle's centre and flips its y axis: y 100 with height 50 has its centre
        // at 125 and becomes kCanvasHeight - 125.
        at = {r.x + r.width * 0.5f, kCanvasHeight - (r.y + r.height * 0.5f)};
    }
    celebration->Play(kDailyEnergy, before, after, at);
}

void Custom_PlayButton_MainMenu::GotoStore() {
    framework_.screenFlow().Show(ScreenRole::Store);
}

void Custom_PlayButton_MainMenu::OnApplicationQuit() {
    if (PreferenceStore* preferences = framework_.services().preferences) {
        preferences->SetInt(kMainMenuOnceKey, 0);
    }
}

// Start and Update both go through this list, so an item added here is hidden during the opening
// and revealed with the rest.
void Custom_PlayButton_MainMenu::SetMenuItemsShown(bool shown) {
    SetShown(StoryModeButton, shown);
    SetShown(FightModeButton, shown);
    SetShown(OptionButton, shown);
    SetShown(CreditsButton, shown);
    SetShown(ExitButton, shown);
    SetShown(StoreButton, shown);
    for (const ObjectRef& extra : menuExtras) SetShown(extra, shown);
}

}  // namespace fd
