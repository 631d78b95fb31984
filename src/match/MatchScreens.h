// Registers the match-flow screens with the framework under their names in
// Framework::screens: the versus selection panel, the story loading screen, the victory
// screen and the story completion screen, and the fighters' card loaders of the
// stage-selection and loading-battle screens.
#pragma once

namespace fd {

class Framework;

void RegisterMatchScreens(Framework& framework);

}  // namespace fd
