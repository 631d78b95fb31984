// A Framework with all its screens on a headless engine, a recording audio device and
// fighters made to order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkScreens.h"
#include "platform/framework/GameRegistry.h"
#include "platform/framework/standins/StandInScreens.h"
#include "support/EngineFixture.h"

namespace fd::test {

// A fighter with `moves` attack moves; every move's first hit deals `hit` (or `block`
// against a guard).
inline std::shared_ptr<FighterDefinition> MakeFighter(std::string name, int life = 100,
                                                      float hit = 10.0f, float block = 5.0f,
                                                      std::size_t moves = 15) {
    auto f = std::make_shared<FighterDefinition>();
    f->characterName = std::move(name);
    f->lifePoints = life;
    MoveSet set;
    for (std::size_t i = 0; i < moves; ++i) {
        AttackMove m;
        m.name = "move" + std::to_string(i);
        Hit h;
        h.hitDamage = hit;
        h.blockDamage = block;
        m.hits.push_back(h);
        set.attackMoves.push_back(m);
    }
    f->moveSets.push_back(set);
    return f;
}

class FrameworkFixture : public EngineFixture {
  protected:
    FrameworkFixture() { Rebuild({}); }

    // A fresh framework (the old one goes first), with the recording audio device, the
    // framework's screens, what `game` registers and stand-ins for the game's roles it left
    // open, installed. Its scene files are the source tree's unless `services` names others.
    void Rebuild(PlatformServices services, const std::function<void(GameRegistry&)>& game = {}) {
        if (framework) {
            // The old framework's screens go with it, as they would with its game: a screen
            // left standing would run its next frame against a framework that is gone.
            const std::vector<GameObject*> roots = engine.Roots();
            for (GameObject* root : roots) {
                if (!root->persistent()) engine.Destroy(*root);
            }
            Step();
        }
        framework.reset();
        services.audio = &audio;
        if (services.sceneDirectory.empty()) services.sceneDirectory = FD_SOURCE_DIR "/data/scenes";
        framework = std::make_unique<Framework>(engine, services);
        framework->SetStages(Stages::Read(FD_SOURCE_DIR "/data/stages.json", "stages.json"));
        RegisterFrameworkScreens(*framework);
        GameRegistry registry(*framework);
        if (game) game(registry);
        RegisterStandIns(framework->screenRegistry());
        framework->screenRegistry().Install();
    }

    // `count` fighters named F0, F1, ...; returns them in roster order.
    std::vector<FighterDefinition*> UseFighters(std::size_t count) {
        std::vector<std::shared_ptr<FighterDefinition>> all;
        for (std::size_t i = 0; i < count; ++i) all.push_back(MakeFighter("F" + std::to_string(i)));
        framework->rosters().SetFighters(all);
        return framework->rosters().GetStoryModeRoster();
    }

    Framework& f() { return *framework; }

    // Shows a screen and runs the frame that applies the change.
    void Show(const std::string& name) {
        framework->screenFlow().ShowScreen(name);
        Step();
    }

    // The one live object of the current scene at `path` (a suffix of names), or nullptr.
    GameObject* Find(const std::string& path) const {
        const auto found = engine.FindAll(path);
        return found.size() == 1 ? found[0] : nullptr;
    }
    template <class T>
    T* Widget(const std::string& path) const {
        GameObject* o = Find(path);
        return o != nullptr ? o->GetBehaviour<T>() : nullptr;
    }

    // A press and a release on the centre of the object, in two frames, as a finger would.
    void Tap(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << "no single object " << path;
        engine.input().SetMousePosition(o->WorldRect().Center());
        engine.input().PressMouse(0);
        Step();
        engine.input().ReleaseMouse(0);
        Step();
    }

    // Runs frames until the named screen is shown; false after `seconds`.
    bool Await(const std::string& screen, double seconds = 10.0) {
        const double end = clock.Now() + seconds;
        while (clock.Now() < end) {
            if (framework->screenFlow().currentScreenName() == screen &&
                !framework->screenFlow().screenChangePending())
                return true;
            Step();
        }
        return framework->screenFlow().currentScreenName() == screen;
    }

    RecordingAudioDevice audio;
    std::unique_ptr<Framework> framework;
};

}  // namespace fd::test
