// The platform services a running game reaches through the framework: the preference store,
// the persistent data directory, the local date and time, opening web addresses, moving the
// save files in and out, and the game's pictures.
// The application (or a test) owns them and hands the framework plain pointers.
#pragma once

#include <string>

namespace fd {

class PreferenceStore;
class LocalClock;
class UrlOpener;
class SaveTransfer;
class AudioDevice;
class TextureSource;

struct PlatformServices {
    PreferenceStore* preferences = nullptr;
    LocalClock* localClock = nullptr;
    UrlOpener* urlOpener = nullptr;
    // Export and import of the save files; nullptr where the platform has none (the options
    // screen then offers neither).
    SaveTransfer* saveTransfer = nullptr;
    AudioDevice* audio = nullptr;
    // The pictures scene files name; nullptr: none (a file naming one is refused).
    TextureSource* textures = nullptr;
    // Without a trailing separator.
    std::string dataDirectory;
    // The scene files (data/scenes); empty: none (a game that builds no screen from a file).
    std::string sceneDirectory;
};

}  // namespace fd
