#include "StateDump.h"

#include "Game.h"
#include "Scenes.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

namespace {

nlohmann::ordered_json PlayerName(const Framework& framework, int player) {
    const FighterDefinition* f = framework.GetPlayerCharacter(player);
    return f != nullptr ? nlohmann::ordered_json(f->characterName) : nlohmann::ordered_json();
}

}  // namespace

nlohmann::ordered_json DumpState(Game& game) {
    Framework& framework = game.framework();
    Engine& engine = game.engine();
    nlohmann::ordered_json state;
    state["screen"] = framework.currentScreenName();
    state["mode"] = GameModeName(framework.gameMode);
    const std::optional<Wallet> wallet = GameManagerWallet();
    state["gold"] = wallet ? nlohmann::ordered_json(wallet->gold) : nlohmann::ordered_json();
    state["energy"] = wallet ? nlohmann::ordered_json(wallet->energy) : nlohmann::ordered_json();
    state["player1"] = PlayerName(framework, 1);
    state["player2"] = PlayerName(framework, 2);
    state["time"] = {{"real", engine.time().realtimeSinceStartup()},
                     {"game", engine.time().time()}};
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    engine.ForEachObject([&objects](GameObject& o) {
        nlohmann::ordered_json entry;
        entry["path"] = o.Path();
        entry["shown"] = o.activeInHierarchy();
        if (const auto* label = o.GetBehaviour<Label>()) entry["text"] = label->text;
        if (const auto* slider = o.GetBehaviour<Slider>()) entry["value"] = slider->value();
        if (const auto* button = o.GetBehaviour<Button>())
            entry["interactable"] = button->interactable;
        objects.push_back(std::move(entry));
    });
    state["objects"] = std::move(objects);
    return state;
}

}  // namespace fd
