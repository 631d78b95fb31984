// Plain screens for the framework's tests in the roles the game's screens fill (card
// collection and store as bare roots; versus selection, story loading, victory and story
// completion with their buttons), under the names of the game's: the
// framework's flows can be played through them without the game. Each is registered only for
// a role nothing registered so far fills.
#pragma once

namespace fd {

class ScreenRegistry;

void RegisterStandIns(ScreenRegistry& registry);

}  // namespace fd
