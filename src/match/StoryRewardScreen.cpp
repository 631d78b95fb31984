/*
 * Holds the steps the reward screens share for showing a wallet, a fighter's experience and a
 * reward. The figures come from the running GameManager and go to widgets through references, and
 * a reference that resolves to nothing is skipped. Clips and the store and main menu changes go
 * through the framework's delayed actions, while OnNext acts at once.
 */
#include "match/StoryRewardScreen.h"

#include <stdexcept>

#include "core/GameManager.h"
#include "core/MoveGroups.h"
#include "match/RewardFlash.h"
#include "platform/engine/CountUp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"

namespace fd {

void StoryRewardScreen::OnNext() {
    GoToNextScreen();
}

// The change belongs to the framework: it happens even if the story moved on meanwhile.
void StoryRewardScreen::GoToStore() {
    Framework& f = framework();
    f.delayedActions().DelaySynchronizedAction([&f] { f.screenFlow().Show(ScreenRole::Store); },
                                               delayBeforeLoadingNextScreen);
}

void StoryRewardScreen::GoToMainMenu() {
    Framework& f = framework();
    f.delayedActions().DelaySynchronizedAction([&f] { f.screenFlow().Show(ScreenRole::MainMenu); },
                                               delayBeforeLoadingNextScreen);
}

GameManager& StoryRewardScreen::Manager() const {
    GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr) throw std::logic_error(TypeName() + ": no game manager is running");
    return *manager;
}

void StoryRewardScreen::ReloadWallet() {
    // The load must come first, because ShowWallet reads the amounts from the manager.
    Manager().LoadData();
    ShowWallet();
}

void StoryRewardScreen::ShowWallet() {
    const GameManager& manager = Manager();
    if (Label* l = coin.Get()) l->text = std::to_string(manager.GetGold());
    if (Label* l = energy.Get()) l->text = std::to_string(manager.GetEnergy());
}

// The closures copy the clip names, so changing `music` or `sound` afterwards does not affect what
// is already scheduled.
void StoryRewardScreen::ScheduleClips() {
    Framework& f = framework();
    if (!music.empty())
        f.delayedActions().DelayLocalAction([&f, clip = music] { f.audio().PlayMusic(clip); },
                                            delayBeforePlayingMusic);
    if (!sound.empty())
        f.delayedActions().DelayLocalAction([&f, clip = sound] { f.audio().PlaySound(clip); },
                                            delayBeforePlayingMusic);
}

void StoryRewardScreen::ShowExperience(const FighterDefinition& fighter) {
    if (Slider* s = xpSlider.Get()) s->SetValue(ExperienceBar(fighter));
    if (Label* l = level.Get()) l->text = std::to_string(fighter.currentLevel);
}

// The end figures are the manager's current amounts, so call this after the reward has been
// credited, passing the amounts noted before it. With 100 gold before and 150 now, the gold label
// counts from 100 to 150.
void StoryRewardScreen::CountWalletUp(std::int32_t goldBefore, std::int32_t energyBefore) {
    const GameManager& manager = Manager();
    auto count = [](const BehaviourRef<Label>& label, std::int32_t from, std::int32_t to) {
        if (const Label* l = label.Get()) {
            if (auto* c = l->gameObject().GetBehaviour<CountUp>()) c->Play(from, to);
        }
    };
    count(coin, goldBefore, manager.GetGold());
    count(energy, energyBefore, manager.GetEnergy());
}

void StoryRewardScreen::AnnounceReward(const std::string& text,
                                       std::initializer_list<const Behaviour*> changed) {
    if (Label* l = rewardText.Get()) {
        l->text = text;
        // The line is switched on before its flash starts, since the builder creates it inactive.
        l->gameObject().SetActive(true);
        if (auto* flash = l->gameObject().GetBehaviour<RewardFlash>()) flash->Play();
    }
    // The flash is looked up on each widget's own object; a widget without one is passed over, so
    // callers may list any figure that changed.
    for (const Behaviour* widget : changed) {
        if (widget == nullptr) continue;
        if (auto* flash = widget->gameObject().GetBehaviour<RewardFlash>()) flash->Play();
    }
}

}  // namespace fd
