/*
 * Puts the match-flow screens together in code and gives the framework a builder for each, plus a
 * callback that fills the card areas of other screens. A builder makes the screen's root, attaches
 * its behaviour, sets its clips, then adds labels, galleries and buttons whose presses call back
 * into that behaviour. The victory and congratulations builders share BuildRewardScreen, which
 * fills the widget references that StoryRewardScreen's methods later write to and flash. Galleries
 * come out of AddGallery with every card switched off, so showing one is left to the code that
 * holds the gallery.
 */
#include "match/MatchScreens.h"

#include <string>

#include "match/DefaultCongratulationsScreen.h"
#include "match/DefaultVSModeCharacterSelectionGUI.h"
#include "match/DefaultVictoryScreen.h"
#include "match/FighterCardLoader.h"
#include "match/RewardFlash.h"
#include "match/StoryModeLoadingScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterCardView.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

namespace {

constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kDim{0.62f, 0.64f, 0.72f, 1.0f};
constexpr Color kStarSlot{0.24f, 0.25f, 0.32f, 1.0f};
constexpr Vec2 kCardSize = FighterCardView::kSize;

// Answers "LoadData" on a plain card: its level and life lines follow the fighter.
class CardFigures : public Behaviour {
  public:
    void Awake() override {
        // The cast succeeds only for an argument stored exactly as FighterDefinition*. Any other
        // type, a pointer to const included, gives null and leaves the card's lines as they were,
        // as does a null fighter.
        OnMessage("LoadData", [this](const std::any& arg) {
            const auto* const* f = std::any_cast<FighterDefinition*>(&arg);
            if (f == nullptr || *f == nullptr) return;
            SetText("cardLevel", "Level " + std::to_string((*f)->currentLevel));
            SetText("cardLife", "Life " + std::to_string((*f)->lifePoints));
        });
    }

  private:
    // A card without this child, or whose child has no Label, is left alone.
    void SetText(const char* child, std::string text) {
        if (GameObject* o = gameObject().FindChild(child)) {
            if (Label* l = o->GetBehaviour<Label>()) l->text = std::move(text);
        }
    }
};

// One card per fighter of the name table, in table order, all under `parent` at `centre`,
// each named after its fighter; a fighter missing from the roster gets a blank card.
CardGallery AddGallery(Framework& framework, GameObject& parent, Vec2 centre) {
    const std::vector<FighterDefinition*> roster = framework.GetStoryModeRoster();
    CardGallery gallery;
    for (const std::string_view name : kFighterNames) {
        // The placeholder carries just the name and lives for one pass of the loop. It keeps the
        // gallery at one entry per name, so an index into the gallery matches the index into
        // kFighterNames even when the roster lacks someone.
        FighterDefinition blank;
        blank.characterName = std::string(name);
        const FighterDefinition* fighter = &blank;
        // The search runs to the end of the roster, so if two entries share a name the later one
        // fills the card. Null entries are skipped.
        for (const FighterDefinition* f : roster) {
            if (f != nullptr && f->characterName == name) fighter = f;
        }
        GameObject& card = FighterCardView::Add(parent, *fighter, centre, kCardSize);
        card.AddBehaviour<CardFigures>();
        // The cards share one centre and would overlap if left on.
        card.SetActive(false);
        gallery.push_back(card.ref());
    }
    return gallery;
}

// Callers can replace the dim colour through the returned label, as the star slots do.
Label& AddCaption(GameObject& root, std::string name, std::string text, Vec2 centre, Vec2 size,
                  float font = 40.0f) {
    Label& l = ScreenLayout::AddLabel(root, std::move(name), std::move(text), centre, size, font);
    l.color = kDim;
    return l;
}

// Pairs a widget with its object's ref, the form the screen's fields hold. The reward screen's
// methods test Get() for null before they write through it.
template <class W>
BehaviourRef<W> Ref(W& widget) {
    return BehaviourRef<W>(widget.gameObject().ref(), &widget);
}

// The flash goes on the label's own object because AnnounceReward looks for it there; without it
// the figure would still change but not flash.
Label& AddFigure(GameObject& root, std::string name, Vec2 centre, Vec2 size, float font) {
    Label& l = ScreenLayout::AddLabel(root, std::move(name), "0", centre, size, font);
    l.gameObject().AddBehaviour<RewardFlash>();
    return l;
}

// The wallet, the card gallery, the level and experience bar, the reward line and the
// three buttons of the two reward screens.
void BuildRewardScreen(Framework& framework, GameObject& root, StoryRewardScreen& screen) {
    // Wallet across the top, under the title.
    AddCaption(root, "goldCaption", "Gold", {150.0f, 1660.0f}, {200.0f, 70.0f});
    screen.coin = Ref(AddFigure(root, "coin", {330.0f, 1660.0f}, {220.0f, 80.0f}, 56.0f));
    // Colouring the label after its flash is attached works because RewardFlash reads the resting
    // colour when Play starts, not when it is added.
    screen.coin->color = kGold;
    AddCaption(root, "energyCaption", "Energy", {650.0f, 1660.0f}, {220.0f, 70.0f});
    screen.energy = Ref(AddFigure(root, "energy", {850.0f, 1660.0f}, {200.0f, 80.0f}, 56.0f));
    screen.energy->color = {0.45f, 0.85f, 1.0f, 1.0f};

    GameObject& cards = ScreenLayout::AddArea(root, "player1Cards", {540.0f, 1060.0f}, kCardSize);
    screen.player1Cards = AddGallery(framework, cards, {0.0f, 0.0f});

    Label& reward =
        ScreenLayout::AddLabel(root, "rewardText", "", {540.0f, 720.0f}, {1000.0f, 80.0f}, 52.0f);
    reward.color = kGold;
    // With a swell of 0.15 the 1000-wide line peaks at 1150; the default 0.35 would take it to
    // 1350.
    reward.gameObject().AddBehaviour<RewardFlash>().swell = 0.15f;
    // Stays hidden until AnnounceReward writes its text and switches it on.
    reward.gameObject().SetActive(false);
    screen.rewardText = Ref(reward);

    AddCaption(root, "levelCaption", "Level", {410.0f, 620.0f}, {200.0f, 70.0f}, 44.0f);
    screen.level = Ref(AddFigure(root, "level", {560.0f, 620.0f}, {120.0f, 80.0f}, 56.0f));
    Slider& xp = ScreenLayout::AddSlider(root, "xpSlider", {540.0f, 530.0f}, {760.0f, 44.0f});
    // A swell of 0.06 takes the 760-wide bar to about 806 at the peak.
    xp.gameObject().AddBehaviour<RewardFlash>().swell = 0.06f;
    screen.xpSlider = Ref(xp);
    AddCaption(root, "xpCaption", "Experience", {540.0f, 475.0f}, {400.0f, 50.0f}, 32.0f);

    // The three handlers hold the screen by reference. It is a behaviour of the root the buttons
    // are added to, so it must not go away while they can still be pressed.
    ScreenLayout::AddButton(root, "OnNext", "Next", {540.0f, 340.0f}, {560.0f, 150.0f},
                            [&screen] { screen.OnNext(); });
    ScreenLayout::AddButton(root, "GoToStore", "Store", {290.0f, 150.0f}, {460.0f, 140.0f},
                            [&screen] { screen.GoToStore(); });
    ScreenLayout::AddButton(root, "GoToMainMenu", "Main menu", {790.0f, 150.0f}, {460.0f, 140.0f},
                            [&screen] { screen.GoToMainMenu(); });
}

void BuildVictoryScreen(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.victory);
    auto& screen = root.AddBehaviour<DefaultVictoryScreen>(framework);
    screen.music = "victory_music";
    screen.sound = "victory_sound";
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Victory!");
    // Pointers to the screen's fields let one loop fill all three references; this array and the
    // names below must keep the same order.
    ObjectRef* stars[3] = {&screen.firstStar, &screen.secondStar, &screen.thirdStar};
    const char* names[3] = {"firstStar", "secondStar", "thirdStar"};
    for (int i = 0; i < 3; ++i) {
        // The centres come out at x = 330, 540 and 750, a row centred on the column of the reward
        // line and the Next button.
        const Vec2 at{330.0f + 210.0f * static_cast<float>(i), 1450.0f};
        // The dark slot stays visible whatever the result, while the gold star at the same spot
        // starts inactive.
        AddCaption(root, "starSlot" + std::to_string(i + 1), "★", at, {200.0f, 200.0f}, 170.0f)
            .color = kStarSlot;
        Label& star = ScreenLayout::AddLabel(root, names[i], "★", at, {200.0f, 200.0f}, 170.0f);
        star.color = kGold;
        star.gameObject().SetActive(false);
        *stars[i] = star.gameObject().ref();
    }
    BuildRewardScreen(framework, root, screen);
}

void BuildCongratulationsScreen(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.congratulations);
    auto& screen = root.AddBehaviour<DefaultCongratulationsScreen>(framework);
    screen.music = "congratulations_music";
    screen.sound = "congratulations_sound";
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Story complete!");
    AddCaption(root, "Subtitle", "You beat every opponent", {540.0f, 1470.0f}, {1000.0f, 80.0f},
               52.0f);
    BuildRewardScreen(framework, root, screen);
}

void BuildStoryLoadingScreen(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.storyModeLoading);
    auto& screen = root.AddBehaviour<StoryModeLoadingScreen>(framework);
    screen.music = "story_loading_music";
    screen.onLoadSound = "story_loading_sound";
    // The delays are not set here, so the class defaults hold: the screen ends by itself after 3
    // seconds, and a tap counts once more than 0.1 seconds have passed.
    screen.skippable = true;
    screen.stopPreviousSoundEffectsOnLoad = true;
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Next fight");
    // Either side may have no fighter; its label is still made, with empty text.
    const FighterDefinition* p1 = framework.GetPlayerCharacter(1);
    const FighterDefinition* p2 = framework.GetPlayerCharacter(2);
    ScreenLayout::AddLabel(root, "player1Name", p1 != nullptr ? p1->characterName : "",
                           {540.0f, 1400.0f}, {1000.0f, 100.0f}, 80.0f);
    AddCaption(root, "versus", "versus", {540.0f, 1220.0f}, {600.0f, 80.0f}, 56.0f);
    ScreenLayout::AddLabel(root, "player2Name", p2 != nullptr ? p2->characterName : "",
                           {540.0f, 1040.0f}, {1000.0f, 100.0f}, 80.0f);
    AddCaption(root, "loading", "Loading…", {540.0f, 700.0f}, {600.0f, 70.0f}, 48.0f);
    AddCaption(root, "skipHint", "Tap to continue", {540.0f, 400.0f}, {800.0f, 60.0f}, 40.0f);
}

void BuildVersusSelection(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.versusModeSelection);
    auto& screen = root.AddBehaviour<DefaultVSModeCharacterSelectionGUI>(framework);
    screen.selectSound = "select";
    screen.cancelSound = "cancel";
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Choose the fighters");
    // Column centres of the two sides, each 270 away from x = 540.
    const float x[2] = {270.0f, 810.0f};
    ScreenLayout::AddLabel(root, "playerSide", "You", {x[0], 1560.0f}, {420.0f, 80.0f}, 56.0f);
    ScreenLayout::AddLabel(root, "CPUSide", "CPU", {x[1], 1560.0f}, {420.0f, 80.0f}, 56.0f);
    GameObject& p1 = ScreenLayout::AddArea(root, "player1Card", {x[0], 1180.0f}, kCardSize);
    // Each side gets a full gallery of its own, so both can show the same fighter at once.
    screen.player1Card = AddGallery(framework, p1, {0.0f, 0.0f});
    GameObject& cpu = ScreenLayout::AddArea(root, "CPUCard", {x[1], 1180.0f}, kCardSize);
    screen.CPUCard = AddGallery(framework, cpu, {0.0f, 0.0f});
    // Arrows are 190 wide and sit 105 to either side of the column centre, which leaves a gap of
    // 20 between them: in the left column they span 70 to 260 and 280 to 470.
    const Vec2 arrow{190.0f, 140.0f};
    ScreenLayout::AddButton(root, "OnPlayerPrev", "◀", {x[0] - 105.0f, 800.0f}, arrow,
                            [&screen] { screen.OnPlayerPrev(); });
    ScreenLayout::AddButton(root, "OnPlayerNext1", "▶", {x[0] + 105.0f, 800.0f}, arrow,
                            [&screen] { screen.OnPlayerNext1(); });
    ScreenLayout::AddButton(root, "OnCPUPrev", "◀", {x[1] - 105.0f, 800.0f}, arrow,
                            [&screen] { screen.OnCPUPrev(); });
    ScreenLayout::AddButton(root, "OnCPUNext1", "▶", {x[1] + 105.0f, 800.0f}, arrow,
                            [&screen] { screen.OnCPUNext1(); });
    ScreenLayout::AddButton(root, "OnFight", "Fight!", {540.0f, 520.0f}, {560.0f, 170.0f},
                            [&screen] { screen.OnFight(); });
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

// The stage-selection and loading-battle screens hand over their two card areas when shown;
// the first time, the loader and its ten cards per player are put on the screen.
void LoadPlayerCards(Framework& framework, FrameworkScreen& screen, GameObject& player1Cards,
                     GameObject& player2Cards) {
    // A loader on the screen's root is the sign that the galleries exist already. Without this
    // lookup each call would add two more sets of cards; once it is found, the two areas passed in
    // are not used.
    GameObject& root = screen.gameObject();
    auto* loader = root.GetBehaviour<FighterCardLoader>();
    if (loader == nullptr) {
        loader = &root.AddBehaviour<FighterCardLoader>(framework);
        loader->player1Cards = AddGallery(framework, player1Cards, {0.0f, 0.0f});
        loader->player2Cards = AddGallery(framework, player2Cards, {0.0f, 0.0f});
    }
    // Runs on every call, not just the first, since the chosen fighters can differ between
    // showings.
    loader->LoadPlayerCards();
}

}  // namespace

// The closures keep a raw pointer, so the framework must outlive them. Each builder reads its name
// from framework.screens again when it makes the root, so changing a name after registration would
// leave the registered name and the root's name apart.
void RegisterMatchScreens(Framework& framework) {
    Framework* f = &framework;
    const ScreenNames& n = framework.screens;
    framework.RegisterScreen(n.victory, [f](Engine& e) { BuildVictoryScreen(*f, e); });
    framework.RegisterScreen(n.congratulations,
                             [f](Engine& e) { BuildCongratulationsScreen(*f, e); });
    framework.RegisterScreen(n.storyModeLoading,
                             [f](Engine& e) { BuildStoryLoadingScreen(*f, e); });
    framework.RegisterScreen(n.versusModeSelection,
                             [f](Engine& e) { BuildVersusSelection(*f, e); });
    // The screen and its card areas arrive with the call, so one closure serves more than one
    // screen.
    framework.cardLoaders = [f](FrameworkScreen& screen, GameObject& p1, GameObject& p2) {
        LoadPlayerCards(*f, screen, p1, p2);
    };
}

}  // namespace fd
