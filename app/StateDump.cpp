#include "StateDump.h"

#include <charconv>
#include <cmath>
#include <string>

#include "Game.h"
#include "Scenes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/RecordingUrlOpener.h"

namespace fd {

namespace {

nlohmann::ordered_json PlayerName(const Framework& framework, int player) {
    const FighterDefinition* f = framework.rosters().GetPlayerCharacter(player);
    return f != nullptr ? nlohmann::ordered_json(f->characterName) : nlohmann::ordered_json();
}

// A float32 as the JSON number its shortest text reads as (0.1, not 0.10000000149011612);
// NaN and the infinities, which JSON has no numbers for, as null.
nlohmann::ordered_json Number(float v) {
    if (!std::isfinite(v)) return nullptr;
    const std::string text = Mathf::FloatText(v);
    double d = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

nlohmann::ordered_json Triple(Vec3 v) {
    return nlohmann::ordered_json::array({Number(v.x), Number(v.y), Number(v.z)});
}

nlohmann::ordered_json Clips(const RecordingAudioDevice* audio,
                             RecordingAudioDevice::Event::Kind kind) {
    if (audio == nullptr) return nullptr;
    nlohmann::ordered_json clips = nlohmann::ordered_json::array();
    for (const auto& e : audio->events()) {
        if (e.kind == kind) clips.push_back(e.clip);
    }
    return clips;
}

}  // namespace

WidgetState ReadWidgetState(const GameObject& object) {
    WidgetState state;
    state.shown = object.activeInHierarchy();
    if (const auto* label = object.GetBehaviour<Label>()) state.text = label->text;
    if (const auto* slider = object.GetBehaviour<Slider>()) state.value = slider->value();
    if (const auto* button = object.GetBehaviour<Button>())
        state.interactable = button->interactable;
    return state;
}

nlohmann::ordered_json PreferencesJson(const PreferenceStore& store) {
    // Appended in the store's key order, without the search that adding a member by name makes
    // (which would make a dump of many keys quadratic): the keys are unique already.
    nlohmann::ordered_json preferences = nlohmann::ordered_json::object();
    auto& members = preferences.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(store.entries().size());
    for (const auto& [key, value] : store.entries()) {
        std::visit([&, &k = key](const auto& v) { members.emplace_back(k, v); }, value);
    }
    return preferences;
}

nlohmann::ordered_json DumpState(Game& game) {
    Framework& framework = game.framework();
    Engine& engine = game.engine();
    nlohmann::ordered_json state;
    state["screen"] = framework.screenFlow().currentScreenName();
    state["mode"] = GameModeName(framework.gameMode);
    const std::optional<Wallet> wallet = GameManagerWallet();
    state["gold"] = wallet ? nlohmann::ordered_json(wallet->gold) : nlohmann::ordered_json();
    state["energy"] = wallet ? nlohmann::ordered_json(wallet->energy) : nlohmann::ordered_json();
    state["player1"] = PlayerName(framework, 1);
    state["player2"] = PlayerName(framework, 2);
    state["time"] = {{"real", engine.time().realtimeSinceStartup()},
                     {"game", engine.time().time()},
                     {"scale", engine.time().timeScale()}};
    state["preferences"] = PreferencesJson(game.preferences());
    const RecordingUrlOpener* urls = game.recordingUrls();
    state["urls"] = urls != nullptr ? nlohmann::ordered_json(urls->opened()) : nullptr;
    state["music"] = Clips(game.recordingAudio(), RecordingAudioDevice::Event::Kind::Music);
    state["sounds"] = Clips(game.recordingAudio(), RecordingAudioDevice::Event::Kind::Sound);
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    engine.ForEachObject([&objects](GameObject& o) {
        const WidgetState widget = ReadWidgetState(o);
        nlohmann::ordered_json entry;
        entry["path"] = o.Path();
        entry["shown"] = widget.shown;
        entry["position"] = Triple(o.WorldPosition());
        entry["scale"] = Triple(o.transform.localScale);
        if (widget.text) entry["text"] = *widget.text;
        if (widget.value) entry["value"] = *widget.value;
        if (widget.interactable) entry["interactable"] = *widget.interactable;
        objects.push_back(std::move(entry));
    });
    state["objects"] = std::move(objects);
    return state;
}

}  // namespace fd
