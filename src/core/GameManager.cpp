#include "core/GameManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "core/MoveGroups.h"
#include "core/SaveRecords.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/io/File.h"
#include "platform/io/FileJournal.h"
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

// What went wrong, in words a player understands.
std::string PlainReason(const std::exception& e) {
    const auto* io = dynamic_cast<const IoError*>(&e);
    switch (io != nullptr ? io->code() : 0) {
        case ENOSPC:
        case EDQUOT:
            return "The device is full.";
        case EACCES:
        case EPERM:
            return "The game is not allowed to write its save files.";
        case EROFS:
            return "The save folder is read-only.";
        case EIO:
            return "The device reported a fault.";
        default:
            return "The save files could not be written.";
    }
}

}  // namespace

// Everything an operation may change, as it was before: put back when its save fails.
struct GameManager::Transaction {
    std::int32_t gold, energy;
    StatOffsets attack, specialAttack, toughness, health;
    std::vector<FighterDefinition*> characters;
    std::vector<FighterDefinition*> roster;
    std::vector<FighterDefinition> fighters;
    bool wallet = false;
    bool rosterFile = false;
    std::optional<std::string> deletedPreference;
};

BehaviourRef<GameManager> GameManager::_instance;
int GameManager::failedSavesInProcess_ = 0;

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
    RemoveStaleTemporaryFiles(JournalFile());
    // A save that a kill interrupted is completed before anything is read.
    CompleteFileJournal(JournalFile());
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
    if (transaction_ != nullptr) {
        transaction_->wallet = true;
        return;
    }
    WriteNow(WalletFile(), EncodeGameCurrency({gold, energy}), walletDamaged_);
}

// One file on its own: a journal left by a failed save goes first, or playing it later would
// undo this write.
void GameManager::WriteNow(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           bool& damaged) {
    CompleteFileJournal(JournalFile());
    if (damaged) KeepDamagedFile(path, damaged);
    WriteFileDurably(path, bytes);
}

void GameManager::DeletePreferenceWithSave(const std::string& key) {
    if (transaction_ == nullptr)
        throw std::logic_error("DeletePreferenceWithSave outside Transact");
    transaction_->deletedPreference = key;
}

bool GameManager::Transact(const std::function<void()>& change) {
    if (transaction_ != nullptr) {
        change();
        return true;
    }
    Transaction t{gold,
                  energy,
                  attackOffset,
                  specialAttackOffset,
                  toughnessOffset,
                  healthOffset,
                  characters,
                  framework_.rosters().GetStoryModeRoster(),
                  {},
                  false,
                  false,
                  {}};
    for (const FighterDefinition* f : t.roster) t.fighters.push_back(*f);
    const auto restore = [&] {
        gold = t.gold;
        energy = t.energy;
        attackOffset = t.attack;
        specialAttackOffset = t.specialAttack;
        toughnessOffset = t.toughness;
        healthOffset = t.health;
        characters = t.characters;
        for (std::size_t i = 0; i < t.roster.size(); ++i) *t.roster[i] = t.fighters[i];
    };
    transaction_ = &t;
    try {
        change();
    } catch (...) {
        transaction_ = nullptr;
        restore();
        throw;
    }
    transaction_ = nullptr;
    try {
        Commit(t);
        return true;
    } catch (const FileJournalError& e) {
        // Written to the journal, to be completed at the next start: that is the state kept.
        if (!e.completedLater()) restore();
        ReportSaveFailure(e, e.completedLater());
    } catch (const std::exception& e) {
        restore();
        ReportSaveFailure(e, false);
    }
    return false;
}

void GameManager::Commit(Transaction& t) {
    PreferenceStore* prefs = framework_.services().preferences;
    std::optional<PreferenceStore::Staged> staged;
    if (t.deletedPreference && prefs != nullptr && prefs->HasKey(*t.deletedPreference)) {
        staged = prefs->StageDelete(*t.deletedPreference);
    }
    std::vector<FileReplacement> files;
    if (t.wallet) files.push_back({WalletFile(), EncodeGameCurrency({gold, energy})});
    if (t.rosterFile) files.push_back({RosterFile(), EncodeRoster()});
    if (staged) files.push_back({prefs->path(), {staged->text.begin(), staged->text.end()}});
    if (files.empty()) return;
    if (files.size() == 1 && !staged) {
        WriteNow(files[0].path, files[0].bytes, t.wallet ? walletDamaged_ : rosterDamaged_);
        return;
    }
    // Damaged files go aside before the journal, so that undoing never has to bring them back.
    if (t.wallet && walletDamaged_) KeepDamagedFile(WalletFile(), walletDamaged_);
    if (t.rosterFile && rosterDamaged_) KeepDamagedFile(RosterFile(), rosterDamaged_);
    if (staged) prefs->PrepareReplace();
    try {
        ReplaceFilesTogether(JournalFile(), files);
    } catch (const FileJournalError& e) {
        // The journal stays and will be completed: the preferences keep the change, as the
        // rest of memory does.
        if (staged && e.completedLater()) prefs->Accept(std::move(*staged));
        throw;
    }
    if (staged) prefs->Accept(std::move(*staged));
}

void GameManager::ReportSaveFailure(const std::exception& e, bool completedLater) {
    ++failedSaves_;
    ++failedSavesInProcess_;
    saveFailure_.reason = PlainReason(e);
    saveFailure_.outcome = completedLater
                               ? "It is kept and will be saved when the game starts next."
                               : "Nothing was changed or paid.";
    Log::Error(PrintableText(std::string("GameManager: a save failed: ") + e.what()));
}

void GameManager::LoadData() {
    // A wallet that could not be read is read no more: play goes on with what memory holds
    // (0 gold and 0 energy from the start) until the next save keeps it aside and replaces it.
    if (walletDamaged_) return;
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
    characters = framework_.rosters().GetStoryModeRoster();
    if (transaction_ != nullptr) {
        transaction_->rosterFile = true;
        return;
    }
    WriteNow(RosterFile(), EncodeRoster(), rosterDamaged_);
}

std::vector<std::uint8_t> GameManager::EncodeRoster() {
    characters = framework_.rosters().GetStoryModeRoster();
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
    return EncodeCharacterList(list);
}

void GameManager::LoadCharacters(std::int32_t loadPointer) {
    const std::string path = RosterFile();
    if (!FileExists(path)) return;
    characters = framework_.rosters().GetStoryModeRoster();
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
