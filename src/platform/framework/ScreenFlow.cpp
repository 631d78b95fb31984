#include "platform/framework/ScreenFlow.h"

#include "platform/engine/Log.h"

namespace fd {

ScreenFlow::ScreenFlow(Engine& engine) : engine_(engine) {
    options_.reserve(8);
    engine_.SetSceneLoadedCallback([this](const std::string& name) { OnSceneLoaded(name); });
}

ScreenFlow::~ScreenFlow() {
    engine_.SetSceneLoadedCallback({});
}

void ScreenFlow::RegisterScreen(const std::string& name, SceneBuilder build) {
    engine_.RegisterScene(name, std::move(build));
}

void ScreenFlow::ShowScreen(const std::string& name, std::function<void()> next) {
    if (!engine_.HasScene(name)) {
        Log::Error("ShowScreen: no screen named \"" + name + "\"");
        return;
    }
    pending_.push_back({name, std::move(next)});
}

void ScreenFlow::OnSceneLoaded(const std::string& name) {
    loading_ = false;
    currentScreen_ = name;
    shown_ = {};
    for (GameObject* root : engine_.Roots()) {
        if (root->persistent()) continue;
        if (auto* s = root->GetBehaviourInChildren<FrameworkScreen>()) {
            shown_ = BehaviourRef<FrameworkScreen>(s->objectRef(), s);
            break;
        }
    }
    FrameworkScreen* screen = shown_.Get();
    if (screen == nullptr) return;
    if (auto* story = dynamic_cast<StoryScreen*>(screen))
        story->SetNextScreenAction(std::move(loadingNext_));
    loadingNext_ = {};
    engine_.Guard("OnShow", screen, [screen] { screen->OnShow(); });
}

void ScreenFlow::OnFrame() {
    if (!options_.empty()) {
        FrameworkScreen* screen = shown_.Get();
        for (std::size_t i = 0; i < options_.size(); ++i) {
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

    if (!loading_ && !pending_.empty()) {
        PendingScreen next = std::move(pending_.front());
        pending_.pop_front();
        if (FrameworkScreen* old = shown_.Get())
            engine_.Guard("OnHide", old, [old] { old->OnHide(); });
        loading_ = true;
        loadingNext_ = std::move(next.next);
        engine_.LoadScene(next.name);
    }
}

}  // namespace fd
