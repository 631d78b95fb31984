// One running game on a data directory: the engine on its clock, the framework with its
// platform services, the fighters from the stock data, every screen, and the opening scene
// with the game manager. The main menu is shown after the first frame.
//
// Headless, the engine runs on a manual clock that each Frame() advances by exactly 1/60 s,
// with an audio device and a web-link opener that only record what they were asked. In a
// window the engine reads the steady clock and sound and links are real.
//
//   Game game({.dataDirectory = dir, .seed = 1});
//   while (!game.quit()) game.Frame();
//
// Restarting, as a new process would, means Quit() and a new Game on the same directory with
// the local clock's offset carried over (the offset stands for the device's own clock).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/framework/Framework.h"

namespace fd {

class AudioDevice;
struct FighterDefinition;
class LocalClock;
class PreferenceStore;
class RecordingAudioDevice;
class RecordingUrlOpener;
class Renderer;
class SaveTransfer;
class SceneFiles;
class Stages;
class TextureSource;
class UrlOpener;

struct GameOptions {
    // Existing directory, without a trailing separator.
    std::string dataDirectory;
    std::uint32_t seed = 1;
    // Offset of the local date and time the game sees, in hours.
    double clockOffsetHours = 0.0;
    bool headless = true;
    // The fighters' stock data file; empty: StockDataPath().
    std::string stockDataPath;
    // That file as the start read and checked it; none: the game reads it itself.
    std::shared_ptr<const std::vector<FighterDefinition>> stockFighters;
    // The sound device of a window (not owned; it must outlive the game). None: a recording
    // device that plays nothing.
    AudioDevice* audio = nullptr;
    // Where a game in a window opens web addresses (not owned; it must outlive the game).
    // None: the desktop's opener. Headless games only record them.
    UrlOpener* urlOpener = nullptr;
    // Export and import of the saves (not owned); none: the platform offers neither.
    SaveTransfer* saveTransfer = nullptr;
    // The scene files as the start-up check read and checked them (CheckSceneFiles); none:
    // the game reads and checks them itself.
    std::shared_ptr<SceneFiles> sceneFiles;
    // The stages as the start read and checked them (ReadStages); none: the game reads them.
    std::shared_ptr<const Stages> stages;
    // The bindings as the start read and checked them (ReadBindings); none: the game reads them.
    std::shared_ptr<const ActionMap> bindings;
};

class Game {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Throws std::runtime_error (stock data, preferences) when the game cannot start.
    explicit Game(GameOptions options);
    // Quits first if Quit() was not called.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame. Headless, the clock moves 1/60 s first. When the game asked to quit during
    // the frame, Quit() follows. Does nothing once the game has quit. A screen the game could
    // not show because its scene files were refused (they are checked when the screen is
    // first shown) ends the game: the frame ends, the game quits, and Frame throws the
    // AssetError a start gives for that file ("the game data in ROOT is damaged: ...").
    void Frame();
    // Quits as an application does: every behaviour's OnApplicationQuit, then every object is
    // freed. Idempotent.
    void Quit();
    bool quit() const { return quit_; }

    Engine& engine() { return *engine_; }
    Framework& framework() { return *framework_; }
    LocalClock& localClock() { return *localClock_; }
    const GameOptions& options() const { return options_; }
    // The recording audio device when none was given, else nullptr.
    RecordingAudioDevice* recordingAudio() const { return recordingAudio_; }
    // The web-link opener that only records, in a headless game; else nullptr.
    RecordingUrlOpener* recordingUrls() const { return recordingUrls_; }
    PreferenceStore& preferences() { return *preferences_; }

  private:
    GameOptions options_;
    std::unique_ptr<Clock> clock_;
    ManualClock* manualClock_ = nullptr;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<LocalClock> localClock_;
    std::unique_ptr<UrlOpener> urlOpener_;
    RecordingUrlOpener* recordingUrls_ = nullptr;
    std::unique_ptr<RecordingAudioDevice> ownAudio_;
    RecordingAudioDevice* recordingAudio_ = nullptr;
    std::unique_ptr<TextureSource> textures_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Framework> framework_;
    bool quit_ = false;
};

}  // namespace fd
