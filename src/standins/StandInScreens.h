// Stand-ins for the screens the game builds itself (store, versus selection, story
// loading, victory, story completion), registered under the names in
// Framework::screens. Each serves only while the game registers no screen of that name; the
// start lists the stand-ins still in use. They keep the flow going with the buttons the real
// screens will have.
#pragma once

namespace fd {

class Framework;

void RegisterStandIns(Framework& framework);

}  // namespace fd
