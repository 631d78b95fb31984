#include "GameDataCheck.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Scenes.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/framework/ScreenRegistry.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/TextureSource.h"

namespace fd {

namespace fs = std::filesystem;

namespace {

// The scene files under `directory`, relative to it, in a steady order. Whatever is named
// *.json and is not a folder is one: a fifo or a device so named is refused when it is read.
std::vector<std::string> SceneFilesIn(const fs::path& directory) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (!entry.is_directory() && entry.path().extension() == ".json") {
            // Lexically: the entries are spelled below `directory`, and resolving both paths
            // for each entry would read every link on the way, again and again.
            files.push_back(entry.path().lexically_relative(directory).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The checking game's log lines (the roles left open, ...) are the running game's to write.
class QuietLog {
  public:
    QuietLog() : echo_(Log::echo()) { Log::SetEcho(false); }
    ~QuietLog() { Log::SetEcho(echo_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    bool echo_;
};

}  // namespace

AssetError DamagedSceneData(const AssetFolder& assets, const SceneError& refusal) {
    return AssetError("the game data in " + assets.root().string() + " is damaged: data/scenes/" +
                      refusal.what());
}

std::shared_ptr<SceneFiles> CheckSceneFiles(const AssetFolder& assets, SceneCheck which) {
    const fs::path directory = assets.Data("scenes");
    try {
        QuietLog quiet;
        // A game that is only registered, never run: no preferences, no sound, no pixels.
        ManualClock clock;
        Engine engine(clock);
        TextureSource pictures(assets.root() / "assets", {});
        PlatformServices services;
        services.sceneDirectory = directory.string();
        services.textures = &pictures;
        Framework framework(engine, services);
        RegisterScreens(framework);
        SceneLibrary& scenes = framework.scenes();
        const ScreenRegistry& screens = framework.screenRegistry();
        scenes.Check(kOpeningSceneFile);
        if (which == SceneCheck::Start) {
            screens.CheckScreen(screens.NameOf(ScreenRole::MainMenu));
            return scenes.files();
        }
        std::vector<std::string> screenFiles{kOpeningSceneFile};
        for (const std::string& n : screens.names()) {
            screens.CheckScreen(n);
            screenFiles.push_back(screens.sceneFileOf(n));
        }
        // The files no screen names (templates, cards added later) are checked too, the
        // screens' own not again.
        for (const std::string& file : SceneFilesIn(directory)) {
            const bool screen =
                std::find(screenFiles.begin(), screenFiles.end(), file) != screenFiles.end();
            scenes.Check(file, !screen);
        }
        return scenes.files();
    } catch (const SceneError& e) {
        throw DamagedSceneData(assets, e);
    } catch (const fs::filesystem_error& e) {
        throw AssetError("the game data in " + assets.root().string() +
                         " cannot be read: " + e.what());
    }
}

}  // namespace fd
