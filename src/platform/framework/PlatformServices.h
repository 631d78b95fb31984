// The platform services a running game reaches through the framework: the preference store,
// the persistent data directory, the local date and time, and opening web addresses.
// The application (or a test) owns them and hands the framework plain pointers.
#pragma once

#include <string>

namespace fd {

class PreferenceStore;
class LocalClock;
class UrlOpener;
class AudioDevice;

struct PlatformServices {
    PreferenceStore* preferences = nullptr;
    LocalClock* localClock = nullptr;
    UrlOpener* urlOpener = nullptr;
    AudioDevice* audio = nullptr;
    // Without a trailing separator.
    std::string dataDirectory;
    // The scene files (data/scenes); empty: SceneLibrary::DefaultDirectory().
    std::string sceneDirectory;
};

}  // namespace fd
