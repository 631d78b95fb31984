/*
 * Feeds picked files to ImportSaves, then checks the message it returns and the bytes left on
 * disk. Saves makes a fresh folder that already holds an old wallet and an old roster, so a test
 * can tell a replaced file from a kept one. Expected contents are encoded again and compared byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SaveImport.h"
#include "core/SaveRecords.h"
#include "platform/io/File.h"
#include "support/TempDir.h"

namespace fd {
namespace {

const std::vector<std::uint8_t> kWallet = EncodeGameCurrency({1500, 7});
const std::vector<std::uint8_t> kOldWallet = EncodeGameCurrency({10, 1});

// The same name must give the same bytes on each call: tests call this once for the input and
// again for what the file should hold.
std::vector<std::uint8_t> Roster(const std::string& first) {
    CharacterList list;
    Characters c;
    c.characterName = first;
    list.characterList.push_back(c);
    return EncodeCharacterList(list);
}

struct Saves {
    test::TempDir dir;
    Saves() {
        WriteFileDurably(Wallet(), kOldWallet);
        WriteFileDurably(RosterPath(), Roster("Old"));
    }
    std::string Wallet() const { return dir.path() + "/Data.dat"; }
    std::string RosterPath() const { return dir.path() + "/CharacterData1.dat"; }
};

// Neither picked name is that of the file it ends up in, and the roster comes first, so the kind
// has to come from the contents. The journal must be gone afterwards, or a later start could play
// it again.
TEST(SaveImportTest, BothFilesReplaceTheSavesWhateverTheyAreCalled) {
    Saves saves;
    const SaveImportResult r = ImportSaves(
        {{"CharacterData1 (1).dat", Roster("Zahak")}, {"wallet.bin", kWallet}}, saves.dir.path());
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.message, "Imported the wallet and the roster.");
    EXPECT_EQ(ReadFile(saves.Wallet()), kWallet);
    EXPECT_EQ(ReadFile(saves.RosterPath()), Roster("Zahak"));
    EXPECT_FALSE(std::filesystem::exists(saves.dir.path() + "/saves.journal"));
}

TEST(SaveImportTest, OneFileReplacesOnlyItsOwnKind) {
    Saves saves;
    const SaveImportResult r = ImportSaves({{"Data.dat", kWallet}}, saves.dir.path());
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.message, "Imported the wallet.");
    EXPECT_EQ(ReadFile(saves.Wallet()), kWallet);
    EXPECT_EQ(ReadFile(saves.RosterPath()), Roster("Old"));
}

// Whatever is wrong with the pick, nothing of it is written: the old saves stay byte for byte.
TEST(SaveImportTest, ARefusedImportKeepsTheCurrentSaves) {
    std::vector<std::uint8_t> truncated = Roster("Zahak");
    // The half roster is picked together with a good wallet: both must be checked before either is
    // written, or the new wallet would be left behind.
    truncated.resize(truncated.size() / 2);
    std::vector<std::uint8_t> flipped = kWallet;
    flipped[0] ^= 0xFF;
    const struct {
        std::vector<PickedFile> files;
        std::string message;
    } cases[] = {
        {{}, "Not imported: no file was picked."},
        {{{"Data.dat", kWallet}, {"CharacterData1.dat", truncated}},
         "Not imported: CharacterData1.dat is not a save file of this game ("},
        {{{"Data.dat", flipped}}, "Not imported: Data.dat is not a save file of this game ("},
        {{{"notes.txt", {'h', 'i'}}}, "Not imported: notes.txt is not a save file of this game ("},
        {{{"a.dat", kWallet}, {"b.dat", kWallet}}, "Not imported: two wallets were picked."},
        {{{"big.dat", std::vector<std::uint8_t>(kMaxImportedFileBytes + 1)}},
         "Not imported: big.dat is too large to be a save file."},
    };
    for (const auto& c : cases) {
        Saves saves;
        const SaveImportResult r = ImportSaves(c.files, saves.dir.path());
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(r.replaced);
        // The expected texts are prefixes, as rfind from position 0 matches at the start alone;
        // those ending in "(" go on with a reason.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
        EXPECT_TRUE(r.message.ends_with(" Your saves are unchanged.")) << r.message;
        EXPECT_EQ(ReadFile(saves.Wallet()), kOldWallet);
        EXPECT_EQ(ReadFile(saves.RosterPath()), Roster("Old"));
    }
}

}  // namespace
}  // namespace fd
