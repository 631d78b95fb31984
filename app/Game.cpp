/*
 * Builds a running game from its options, drives it frame by frame and shuts it down. The
 * constructor chooses clock, link opener and audio device, checks the save files, then creates the
 * engine and the framework on top of these services, and finally loads the opening scene and
 * queues the main menu. Frame advances the engine and calls Quit when the engine asks for it or a
 * screen was refused. The services are handed on as plain pointers, so the members here have to
 * outlive the framework.
 */
#include "Game.h"

#include <utility>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "GameDataCheck.h"
#include "Scenes.h"
#include "core/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/framework/Stages.h"
#include "platform/io/DesktopUrlOpener.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/RecordingUrlOpener.h"
#include "platform/io/SaveFolder.h"
#include "platform/io/SystemLocalClock.h"
#include "platform/scene/TextureSource.h"

namespace fd {

Game::Game(GameOptions options) : options_(std::move(options)) {
    if (options_.headless) {
        auto manual = std::make_unique<ManualClock>();
        // Taken before ownership moves to clock_, which knows only the base type; Frame needs it
        // to advance time, and null means a real clock.
        manualClock_ = manual.get();
        clock_ = std::move(manual);
        auto urls = std::make_unique<RecordingUrlOpener>();
        recordingUrls_ = urls.get();
        urlOpener_ = std::move(urls);
    } else {
        clock_ = std::make_unique<SteadyClock>();
        if (options_.urlOpener == nullptr) urlOpener_ = std::make_unique<DesktopUrlOpener>();
    }
    // A headless game has just made its recording opener, which therefore wins over one given in
    // the options.
    UrlOpener* urls = urlOpener_ != nullptr ? urlOpener_.get() : options_.urlOpener;
    AudioDevice* audio = options_.audio;
    if (audio == nullptr) {
        ownAudio_ = std::make_unique<RecordingAudioDevice>();
        recordingAudio_ = ownAudio_.get();
        audio = recordingAudio_;
    }
    // Whoever starts a game (a window, a script, a restart within one, the browser), it never
    // starts over on a save file it cannot read: it stops here, before anything is written.
    CheckSaveFiles(options_.dataDirectory, kSaveFileNames);
    preferences_ =
        std::make_unique<PreferenceStore>(PreferenceStore::InDirectory(options_.dataDirectory));
    localClock_ = std::make_unique<SystemLocalClock>();
    localClock_->SetOffsetHours(options_.clockOffsetHours);

    // Pictures are decoded by the front-end, and only once something draws them.
    textures_ = std::make_unique<TextureSource>(
        Assets().root() / "assets",
        [](const std::string& path) { return LoadFrontEnd().LoadImage(path); });

    engine_ = std::make_unique<Engine>(*clock_);
    PlatformServices services;
    services.preferences = preferences_.get();
    services.localClock = localClock_.get();
    services.urlOpener = urls;
    services.saveTransfer = options_.saveTransfer;
    services.audio = audio;
    services.textures = textures_.get();
    services.dataDirectory = options_.dataDirectory;
    services.sceneDirectory = Assets().Data("scenes").string();
    framework_ = std::make_unique<Framework>(*engine_, std::move(services));
    framework_->Seed(options_.seed);
    // Fighters already read at the start are used as they are; otherwise the file is read, from
    // StockDataPath() when no path was given.
    framework_->rosters().SetFighters(options_.stockFighters != nullptr
                                          ? StockFighters(*options_.stockFighters)
                                          : LoadStockFighters(options_.stockDataPath.empty()
                                                                  ? StockDataPath()
                                                                  : options_.stockDataPath));

    framework_->SetStages(options_.stages != nullptr ? *options_.stages : ReadStages(Assets()));
    engine_->input().SetActions(options_.bindings != nullptr ? *options_.bindings
                                                             : ReadBindings(Assets()));
    if (options_.sceneFiles != nullptr) framework_->scenes().UseFiles(options_.sceneFiles);
    RegisterScreens(*framework_);
    RegisterOpeningScene(*framework_);
    engine_->LoadScene(kOpeningScene);
    // Queued: the change happens in the first frame, after the game manager's Start.
    framework_->screenFlow().Show(ScreenRole::MainMenu);
}

Game::~Game() {
    Quit();
    // The framework goes before the engine it hooks into.
    framework_.reset();
    engine_.reset();
}

void Game::Frame() {
    if (quit_) return;
    // Moved before the engine's frame, so that this frame already sees the new time: 60 calls make
    // one second.
    if (manualClock_ != nullptr) manualClock_->Advance(kFrameSeconds);
    engine_->Frame();
    if (engine_->quitRequested()) Quit();
    if (const std::exception_ptr& refusal = framework_->screenFlow().refusal()) {
        // Quit comes before the rethrow, so the game is already shut down when the caller catches
        // the error, and further Frame calls return at once. `refusal` refers into the framework,
        // which lives on until the destructor. Only a SceneError is turned into an AssetError;
        // other exceptions leave unchanged.
        Quit();
        try {
            std::rethrow_exception(refusal);
        } catch (const SceneError& e) {
            throw DamagedSceneData(Assets(), e);
        }
    }
}

void Game::Quit() {
    if (quit_) return;
    // Set before the engine quits, so a call to Quit or Frame made during the shutdown returns at
    // once.
    quit_ = true;
    engine_->Quit();
}

}  // namespace fd
