// The game's one persistent object: the wallet (gold and energy), the last fetched roster,
// the four stat-offset arrays and the path of the data directory. It runs the start-up
// sequence that loads the wallet and either restores the saved fighter progression or, on
// the very first run, writes it for the first time.
//
// It sits on an object of the opening scene (data/scenes/Opening.json, which also gives its
// settings) and is handed the framework it runs in where it is built. The first manager
// created becomes the single instance and survives scene changes; a later one destroys its
// own object and takes no further part. Every screen reaches it through GetInstance().
//
// The save files: "<filePath>/Data.dat" holds the wallet, "<filePath>/CharacterData1.dat"
// every fighter's progression and damage offsets. Each save rewrites a whole file durably
// (the old file stays whole if the write fails); a file that cannot be read makes the load
// throw, which stops the calling operation, and is moved aside whole ("<file>.corrupt") by
// the next save of its kind, so that nothing the player earned is written over.
//
// Start restores the roster file whenever it exists: the first-run marker only decides
// whether the stock roster is written when there is none. A damaged wallet does not stop
// the start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace fd {

class Framework;
struct FighterDefinition;

inline constexpr std::size_t kRosterSize = 10;

// Every file the game keeps in its data directory, for the check before it plays on them.
inline constexpr const char* kSaveFileNames[] = {"Data.dat", "CharacterData1.dat",
                                                 "preferences.txt", "saves.journal"};
using StatOffsets = std::array<std::int32_t, kRosterSize>;

class GameManager : public Behaviour {
  public:
    // The data directory, the preferences and the story-mode roster are the framework's.
    explicit GameManager(Framework& framework) : framework_(framework) {}

    static GameManager* GetInstance();

    // Scene settings.
    std::int32_t tempGold = 0;
    std::int32_t tempEnergy = 0;
    bool debug = false;
    bool setup = false;

    std::vector<FighterDefinition*> characters;
    // Exist from construction, so no operation ever meets a missing array; start fills them
    // with zeros again before the roster is loaded.
    StatOffsets attackOffset{};
    StatOffsets toughnessOffset{};
    StatOffsets specialAttackOffset{};
    StatOffsets healthOffset{};

    std::int32_t GetGold() const { return gold; }
    std::int32_t GetEnergy() const { return energy; }
    void SetGold(std::int32_t value) { gold = value; }
    void SetEnergy(std::int32_t value) { energy = value; }

    void SaveData();
    void LoadData();
    void SaveCharacters();
    void LoadCharacters(std::int32_t loadPointer);
    void DebugData();

    // Runs one operation of the game (a purchase, a fuse, a reward) as one save: within
    // `change`, SaveData and SaveCharacters only mark their file, and at its end every marked
    // file is written, all of them or none (docs/saves.md). When that fails, the wallet, the
    // offsets and the fighters go back to what they were before `change`, so that the game
    // shows what the files hold; the failure is logged and told to the player, and false
    // returned. An exception from `change` itself also restores them, and goes on.
    bool Transact(const std::function<void()>& change);
    // Within Transact: the preference key goes with the same save.
    void DeletePreferenceWithSave(const std::string& key);

    // The last save that failed, in words for the player: why ("The device is full.") and
    // what became of the progress; and how many have failed so far.
    struct SaveFailure {
        std::string reason;
        std::string outcome;
    };
    const SaveFailure& saveFailure() const { return saveFailure_; }
    int failedSaves() const { return failedSaves_; }
    // Saves that failed in this process, across restarts of the game.
    static int FailedSavesInProcess() { return failedSavesInProcess_; }

    const std::string& dataPath() const { return filePath; }
    std::string WalletFile() const { return filePath + "/Data.dat"; }
    std::string RosterFile() const { return filePath + "/CharacterData1.dat"; }
    std::string JournalFile() const { return filePath + "/saves.journal"; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Transaction;
    std::vector<std::uint8_t> EncodeRoster();
    void WriteNow(const std::string& path, const std::vector<std::uint8_t>& bytes, bool& damaged);
    void Commit(Transaction& t);
    void ReportSaveFailure(const std::exception& e, bool completedLater);

    static BehaviourRef<GameManager> _instance;
    static int failedSavesInProcess_;
    Framework& framework_;
    Transaction* transaction_ = nullptr;
    SaveFailure saveFailure_;
    int failedSaves_ = 0;
    std::int32_t gold = 0;
    std::int32_t energy = 0;
    std::string filePath;
    // The file could not be read: the next save moves it aside first.
    bool walletDamaged_ = false;
    bool rosterDamaged_ = false;
};

}  // namespace fd
