// Registers stand-ins for the screens the game builds itself (store, versus selection, story loading, victory, story completion) under the names in
// Framework::screens. The game registers its real screens under the same names afterwards;
// a later registration replaces an earlier one.
#pragma once

namespace fd {

class Framework;

void RegisterPlaceholderScreens(Framework& framework);

}  // namespace fd
