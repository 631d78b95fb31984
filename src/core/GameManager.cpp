#include "core/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/MoveGroups.h"
#include "core/SaveRecords.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/PrintableText.h"

namespace fd {

namespace {

constexpr const char* kSetupKey = "Setup";

// Life points plus a saved offset; an edited file cannot overflow it.
std::int32_t AddLifePoints(std::int32_t life, std::int32_t offset) {
    const std::int64_t sum = static_cast<std::int64_t>(life) + offset;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Reads and decodes a save file. One that cannot be read or decoded is logged and marked
// damaged, so that the next save keeps it aside before replacing it; the error goes on.
template <class Decode>
auto ReadSaveFile(const std::string& path, bool& damaged, Decode decode) {
    constexpr const char* kKept = "; the file is kept and moved aside before a save replaces it";
    try {
        return decode(ReadRegularFile(path, kMaxSaveFileBytes));
    } catch (const IoError& e) {
        damaged = true;
        Log::Error(PrintableText(std::string("GameManager: ") + e.what() + kKept));
        throw;
    } catch (const std::exception& e) {
        damaged = true;
        Log::Error(PrintableText("GameManager: " + path + ": " + e.what() + kKept));
        throw;
    }
}

// Moves a damaged save file aside before the first save replaces it; if it cannot be moved,
// the save fails and the file stays where it is.
void KeepDamagedFile(const std::string& path, bool& damaged) {
    if (FileExists(path)) {
        const std::string kept = MoveAside(path);
        Log::Warning(PrintableText("GameManager: damaged save file " + path + " kept as " + kept));
    }
    damaged = false;
}

}  // namespace

BehaviourRef<GameManager> GameManager::_instance;

GameManager* GameManager::GetInstance() {
    return _instance.Get();
}

void GameManager::Awake() {
    if (_instance.Get() == nullptr) {
        engine().DontDestroyOnLoad(gameObject());
        _instance = BehaviourRef<GameManager>(objectRef(), this);
    } else {
        engine().Destroy(gameObject());
    }
    filePath = framework_.services().dataDirectory;
}

void GameManager::OnDestroy() {
    if (_instance.object() == objectRef()) _instance = {};
}

void GameManager::Start() {
    RemoveStaleTemporaryFiles(WalletFile());
    RemoveStaleTemporaryFiles(RosterFile());
    if (debug) {
        // The debug wallet replaces the saved one, but a damaged wallet is kept aside first
        // like every other damaged save file.
        if (FileExists(WalletFile())) {
            try {
                ReadSaveFile(WalletFile(), walletDamaged_, DecodeGameCurrency);
            } catch (const std::exception&) {
                // Logged and marked damaged: the save below moves it aside.
            }
        }
        gold = tempGold;
        energy = tempEnergy;
        SaveData();
    }
    // A damaged wallet does not stop the start: the roster must still be restored, or the
    // next save of the roster would write the stock fighters over the player's progress.
    try {
        LoadData();
    } catch (const std::exception& e) {
        if (!walletDamaged_) Log::Error(PrintableText(std::string("GameManager: ") + e.what()));
        gold = 0;
        energy = 0;
    }
    attackOffset.fill(0);
    specialAttackOffset.fill(0);
    toughnessOffset.fill(0);
    healthOffset.fill(0);
    PreferenceStore* prefs = framework_.services().preferences;
    if (prefs == nullptr) throw std::runtime_error("GameManager: no preference store");
    if (setup) prefs->DeleteKey(kSetupKey);
    if (prefs->HasKey(kSetupKey)) {
        LoadCharacters(5);
        return;
    }
    // "Setup" is missing: a first run, unless the preferences were lost. A roster file that is
    // there holds the player's progress and is restored, not overwritten; one that cannot be
    // read is moved aside by the save below. A fresh start (setup) discards it on purpose.
    if (!setup && FileExists(RosterFile())) {
        try {
            LoadCharacters(5);
            Log::Warning(PrintableText("GameManager: the first-run marker was missing; restored " +
                                       RosterFile()));
            prefs->SetString(kSetupKey, "true");
            return;
        } catch (const std::exception&) {
            // Logged by the load; the stock roster is written below.
        }
    }
    prefs->SetString(kSetupKey, "true");
    SaveCharacters();
}

void GameManager::SaveData() {
    const GameCurrency wallet{gold, energy};
    const std::vector<std::uint8_t> bytes = EncodeGameCurrency(wallet);
    if (walletDamaged_) KeepDamagedFile(WalletFile(), walletDamaged_);
    WriteFileDurably(WalletFile(), bytes);
}

void GameManager::LoadData() {
    const std::string path = WalletFile();
    if (!FileExists(path)) {
        gold = 0;
        energy = 0;
        SaveData();
        return;
    }
    const GameCurrency wallet = ReadSaveFile(path, walletDamaged_, DecodeGameCurrency);
    energy = wallet.energy;
    gold = wallet.gold;
}

void GameManager::SaveCharacters() {
    characters = framework_.GetStoryModeRoster();
    if (characters.size() > kRosterSize) {
        throw std::runtime_error("SaveCharacters: the roster holds " +
                                 std::to_string(characters.size()) + " fighters, at most " +
                                 std::to_string(kRosterSize) + " can be saved");
    }
    CharacterList list;
    list.characterList.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const FighterDefinition& f = *characters[i];
        Characters r;
#define FD_COPY_OUT(type, field) r.field = f.field;
        FD_PROGRESSION_FIELDS(FD_COPY_OUT)
#undef FD_COPY_OUT
        r.attackOffset = attackOffset[i];
        r.specialAttackOffset = specialAttackOffset[i];
        r.toughnessOffset = toughnessOffset[i];
        r.healthOffset = 0;
        list.characterList.push_back(std::move(r));
    }
    const std::vector<std::uint8_t> bytes = EncodeCharacterList(list);
    if (rosterDamaged_) KeepDamagedFile(RosterFile(), rosterDamaged_);
    WriteFileDurably(RosterFile(), bytes);
}

void GameManager::LoadCharacters(std::int32_t loadPointer) {
    const std::string path = RosterFile();
    if (!FileExists(path)) return;
    characters = framework_.GetStoryModeRoster();
    const CharacterList list = ReadSaveFile(path, rosterDamaged_, DecodeCharacterList);
    const std::size_t fighters = std::min(characters.size(), kRosterSize);
    for (std::size_t i = 0; i < list.characterList.size(); ++i) {
        if (i >= fighters) {
            Log::Warning("LoadCharacters: " + PrintableText(path) + " holds " +
                         std::to_string(list.characterList.size()) +
                         " records but the roster has " + std::to_string(fighters) +
                         " fighters; the rest were ignored");
            break;
        }
        const Characters& r = list.characterList[i];
        FighterDefinition& f = *characters[i];
#define FD_COPY_IN(type, field) f.field = r.field;
        FD_PROGRESSION_FIELDS(FD_COPY_IN)
#undef FD_COPY_IN
        const auto attack = [&] {
            attackOffset[i] = r.attackOffset;
            ApplyAttackOffset(f, r.attackOffset);
        };
        const auto special = [&] {
            specialAttackOffset[i] = r.specialAttackOffset;
            ApplySpecialAttackOffset(f, r.specialAttackOffset);
        };
        const auto toughness = [&] {
            toughnessOffset[i] = r.toughnessOffset;
            ApplyToughnessOffset(f, r.toughnessOffset);
        };
        switch (loadPointer) {
            case 1:
                attack();
                break;
            case 2:
                special();
                break;
            case 3:
                toughness();
                break;
            case 4:
                healthOffset[i] = r.healthOffset;
                f.lifePoints = AddLifePoints(f.lifePoints, r.healthOffset);
                break;
            default:
                // lifePoints came back whole with the other fields: no health offset here.
                attack();
                special();
                toughness();
                break;
        }
    }
}

void GameManager::DebugData() {
    for (const FighterDefinition* f : characters) {
        if (f != nullptr) Log::Debug("GameManager: " + f->characterName);
    }
}

}  // namespace fd
