// Registers every screen the framework shows: its own screens (main menu, options, credits,
// story opening, stage selection, loading battle, fight mode, network game, fight, game
// over) and the stand-ins for the game's screens (see placeholders/PlaceholderScreens.h).
// The application calls it once, before the game registers its own screens.
//
// Every screen is a root object named after the screen, whose children are the screen's UI
// objects; a button is named after the operation it calls (OnBack, GoToMainMenu, ...).
#pragma once

namespace fd {

class Framework;

void RegisterFrameworkScreens(Framework& framework);

}  // namespace fd
