// The state of a running game as one JSON object, for the script command `dump`:
//
//   {"screen": "MainMenuScreen", "mode": "none", "gold": 0, "energy": 0,
//    "player1": "Zahak", "player2": null, "time": {"real": 1.5, "game": 1.5},
//    "objects": [{"path": "Root/title", "shown": true, "text": "fightdeck"}, ...]}
//
// "gold" and "energy" are null while there is no game manager, a player without a fighter
// is null. Objects are every live object, parents before children, with "text" for a label,
// "value" for a slider and "interactable" for a button.
#pragma once

#include <nlohmann/json.hpp>

namespace fd {

class Game;

nlohmann::ordered_json DumpState(Game& game);

}  // namespace fd
