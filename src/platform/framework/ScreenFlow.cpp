/*
 * Moves the game from one screen to the next through a queue that OnFrame works off. ShowScreen
 * and Show only add to the queue; OnFrame later runs the screen's check, hides the old screen and
 * asks the engine to load the new scene. The engine reports back through OnSceneLoaded, which
 * finds the new FrameworkScreen and shows it. Until that report comes, loading_ holds back further
 * changes.
 */
#include "platform/framework/ScreenFlow.h"

#include "platform/engine/Log.h"

namespace fd {

// There is no default case, so a compiler that warns about unhandled enum values points out a role
// missing here; a value outside the enum falls through to "unknown".
const char* ScreenRoleName(ScreenRole role) {
    switch (role) {
        case ScreenRole::MainMenu:
            return "main menu";
        case ScreenRole::Options:
            return "options";
        case ScreenRole::Credits:
            return "credits";
        case ScreenRole::StoryModeOpening:
            return "story opening";
        case ScreenRole::StageSelection:
            return "stage selection";
        case ScreenRole::LoadingBattle:
            return "loading battle";
        case ScreenRole::VersusMode:
            return "versus mode";
        case ScreenRole::NetworkGame:
            return "network game";
        case ScreenRole::Fight:
            return "fight";
        case ScreenRole::GameOver:
            return "game over";
        case ScreenRole::CharacterSelection:
            return "character selection";
        case ScreenRole::Store:
            return "store";
        case ScreenRole::VersusModeSelection:
            return "versus selection";
        case ScreenRole::StoryModeLoading:
            return "story loading";
        case ScreenRole::Victory:
            return "victory";
        case ScreenRole::Congratulations:
            return "story completion";
    }
    return "unknown";
}

ScreenFlow::ScreenFlow(Engine& engine) : engine_(engine) {
    options_.reserve(8);
    // The callback captures this, so the destructor has to clear it: the engine is only referenced
    // here and may live longer.
    engine_.SetSceneLoadedCallback([this](const std::string& name) { OnSceneLoaded(name); });
}

ScreenFlow::~ScreenFlow() {
    engine_.SetSceneLoadedCallback({});
}

void ScreenFlow::RegisterScreen(const std::string& name, SceneBuilder build,
                                std::function<void()> check) {
    engine_.RegisterScene(name, std::move(build));
    if (check) {
        checks_[name] = std::move(check);
    } else {
        // Registering a name again without a check must not leave the earlier check in force.
        checks_.erase(name);
    }
}

bool ScreenFlow::Ready(const std::string& name) {
    const auto check = checks_.find(name);
    if (check == checks_.end()) return true;
    // The exception is kept rather than passed on, so whoever runs the game can report it from
    // refusal() after the loop ends.
    try {
        check->second();
        return true;
    } catch (const std::exception& e) {
        Log::Debug("screen \"" + name + "\" cannot be shown: " + e.what());
        refusal_ = std::current_exception();
    } catch (...) {
        Log::Debug("screen \"" + name + "\" cannot be shown");
        refusal_ = std::current_exception();
    }
    // OnFrame has already taken the refused change off the queue; this drops the ones behind it.
    pending_.clear();
    engine_.RequestQuit();
    return false;
}

void ScreenFlow::ShowScreen(const std::string& name, std::function<void()> next) {
    if (!engine_.HasScene(name)) {
        Log::Error("ShowScreen: no screen named \"" + name + "\"");
        return;
    }
    pending_.push_back({name, std::move(next)});
}

void ScreenFlow::Show(ScreenRole role, std::function<void()> next) {
    const std::string& name = NameOf(role);
    if (name.empty()) {
        Log::Error(std::string("ShowScreen: no screen is the ") + ScreenRoleName(role) + " screen");
        return;
    }
    ShowScreen(name, std::move(next));
}

void ScreenFlow::OnSceneLoaded(const std::string& name) {
    // The new scene is in place, so the next OnFrame may apply another change.
    loading_ = false;
    currentScreen_ = name;
    shown_ = {};
    for (GameObject* root : engine_.Roots()) {
        // Persistent roots do not belong to the scene just loaded, so a screen found under one
        // would be the wrong one.
        if (root->persistent()) continue;
        if (auto* s = root->GetBehaviourInChildren<FrameworkScreen>()) {
            shown_ = BehaviourRef<FrameworkScreen>(s->objectRef(), s);
            break;
        }
    }
    FrameworkScreen* screen = shown_.Get();
    if (screen == nullptr) return;
    // The action is handed over before OnShow, which may already need it. For other kinds of
    // screen it is dropped below, so it cannot reach a later story screen.
    if (auto* story = dynamic_cast<StoryScreen*>(screen))
        story->SetNextScreenAction(std::move(loadingNext_));
    loadingNext_ = {};
    engine_.Guard("OnShow", screen, [screen] { screen->OnShow(); });
}

void ScreenFlow::OnFrame() {
    if (!options_.empty()) {
        FrameworkScreen* screen = shown_.Get();
        for (std::size_t i = 0; i < options_.size(); ++i) {
            // Each option is copied and reached by index because a handler may call RequestOption,
            // which can reallocate the vector. Options added that way are handled in this same
            // loop. The screen is looked up again each time, since a handler may have destroyed
            // it.
            const PendingOption o = options_[i];
            if (screen != nullptr && shown_.Get() != nullptr) {
                engine_.Guard("OnOptionSelected", screen,
                              [&] { screen->OnOptionSelected(o.player, o.option); });
            }
        }
        options_.clear();
    }

    if (FrameworkScreen* screen = shown_.Get(); screen != nullptr && screen->IsActive()) {
        engine_.Guard("DoFixedUpdate", screen, [screen] { screen->DoFixedUpdate(); });
    }

    // With changes to A and B queued in one frame, A is loaded now and B waits until A has been
    // reported as loaded, so A still gets its OnShow.
    if (!loading_ && !pending_.empty()) {
        PendingScreen next = std::move(pending_.front());
        pending_.pop_front();
        // The check comes before OnHide, so a refused change leaves the shown screen untouched.
        if (!Ready(next.name)) return;
        if (FrameworkScreen* old = shown_.Get())
            engine_.Guard("OnHide", old, [old] { old->OnHide(); });
        // OnSceneLoaded reads both of these, so they are set before the load is requested.
        loading_ = true;
        loadingNext_ = std::move(next.next);
        engine_.LoadScene(next.name);
    }
}

}  // namespace fd
