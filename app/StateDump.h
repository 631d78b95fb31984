// The state of a running game as one JSON object, for the script command `dump`:
//
//   {"screen": "MainMenuScreen", "mode": "none", "gold": 0, "energy": 0,
//    "player1": "Zahak", "player2": null,
//    "time": {"real": 1.5, "game": 1.5, "scale": 1},
//    "preferences": {"musicVolume": "0.5", "played": 1},
//    "urls": ["https://..."], "music": ["menu"], "sounds": ["select", "cancel"],
//    "objects": [{"path": "Root/title", "shown": true, "position": [540, 1500, 0],
//                 "scale": [1, 1, 1], "text": "fightdeck"}, ...]}
//
// "gold" and "energy" are null while there is no game manager, a player without a fighter
// is null. "preferences" holds every key with its string or integer. "urls" are the addresses
// opened, "music" and "sounds" the clips played, each in order since the game started; they
// are null when the game opens links or plays sound for real (in a window). Objects are every
// live object, parents before children, with the position in the canvas (y up), the local
// scale, "text" for a label, "value" for a slider and "interactable" for a button.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace fd {

class Game;
class GameObject;
class PreferenceStore;

nlohmann::ordered_json DumpState(Game& game);
// The "preferences" member: every key in key order, in time linear in the keys.
nlohmann::ordered_json PreferencesJson(const PreferenceStore& store);

// What a script reads of one object, for `dump` and `expect` alike: whether it is shown, and
// a label's text, a slider's value and a button's interactable flag where it has them.
struct WidgetState {
    bool shown = false;
    std::optional<std::string> text;
    std::optional<float> value;
    std::optional<bool> interactable;
};
WidgetState ReadWidgetState(const GameObject& object);

}  // namespace fd
