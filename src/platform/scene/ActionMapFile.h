// Reads the game's key and controller bindings (data/bindings.json) into an ActionMap:
//
//   {"actions": [
//     {"name": "attack", "keys": ["Z", "J"], "buttons": ["a"]},
//     {"name": "pause", "keys": ["Escape"], "buttons": ["start"]}
//   ]}
//
// Checked like a scene file: names unique and not empty, every key and button one the
// desktop or a controller has, none bound twice, at most ActionMap::kMaxActions actions, no
// member the file format lacks (besides a "comment"). A refusal throws SceneError
// ("file:line: why").
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/ActionMap.h"

namespace fd {

ActionMap ReadActionMap(const std::string& path, const std::string& file);
ActionMap ParseActionMap(std::string_view text, const std::string& file);

}  // namespace fd
