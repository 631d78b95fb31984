// Registers the framework's own screens: main menu, options, credits, story opening, stage
// selection, loading battle, fight mode, network game, fight and game over, each for its role
// in the flows (ScreenRole). Each screen's behaviour goes into the behaviour catalog under the
// screen's name (with its settings and operations), and the screen is its scene file
// data/scenes/<name>.json. The application
// calls it once, before the game registers its screens and the registry is installed.
//
// Every screen is a root object named after the screen, whose children are the screen's UI
// objects; a button is named after the operation it calls (OnBack, GoToMainMenu, ...).
#pragma once

namespace fd {

class Framework;

void RegisterFrameworkScreens(Framework& framework);

}  // namespace fd
