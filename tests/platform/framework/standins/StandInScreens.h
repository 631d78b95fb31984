// Plain screens for the framework's tests under the names of the screens the game builds
// (versus selection, story loading, victory, story completion), registered as stand-ins: the
// framework's flows can be played through them without the game. Each serves only while no
// screen of that name is registered.
#pragma once

namespace fd {

class Framework;

void RegisterStandIns(Framework& framework);

}  // namespace fd
