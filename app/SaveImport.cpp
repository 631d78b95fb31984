/*
 * Decodes each picked file in memory and sorts it into a wallet or roster slot by the record type
 * that comes out, then hands the filled slots to one journaled replacement. Refusals inside the
 * loop return before that call, so a bad second file also stops a good first one.
 */
#include "SaveImport.h"

#include <exception>
#include <optional>
#include <variant>

#include "core/SaveRecords.h"
#include "platform/io/FileJournal.h"
#include "platform/io/PrintableText.h"

namespace fd {

namespace {

constexpr const char* kKept = " Your saves are unchanged.";

SaveImportResult Refused(const std::string& why) {
    return {false, "Not imported: " + why + "." + kKept};
}

}  // namespace

SaveImportResult ImportSaves(const std::vector<PickedFile>& files,
                             const std::string& dataDirectory) {
    if (files.empty()) return Refused("no file was picked");
    std::optional<FileReplacement> wallet;
    std::optional<FileReplacement> roster;
    for (const PickedFile& file : files) {
        const std::string name = PrintableText(file.name);
        if (file.bytes.size() > kMaxImportedFileBytes) {
            return Refused(name + " is too large to be a save file");
        }
        std::variant<GameCurrency, CharacterList> decoded;
        try {
            decoded = DecodeSaveFile(file.bytes);
        } catch (const std::exception& e) {
            return Refused(name + " is not a save file of this game (" + PrintableText(e.what()) +
                           ")");
        }
        const bool isWallet = std::holds_alternative<GameCurrency>(decoded);
        // A reference, so filling it below fills wallet or roster itself; a second wallet then
        // finds its slot taken and is refused, even with identical bytes.
        std::optional<FileReplacement>& slot = isWallet ? wallet : roster;
        if (slot)
            return Refused(std::string("two ") + (isWallet ? "wallets" : "rosters") +
                           " were picked");
        // The picked bytes go in as they came; the decoded record only proves they read and picks
        // the target.
        slot = FileReplacement{dataDirectory + (isWallet ? "/Data.dat" : "/CharacterData1.dat"),
                               file.bytes};
    }
    // At least one slot is filled here, since the list is not empty and each pass fills one or
    // returns.
    std::vector<FileReplacement> replacements;
    if (wallet) replacements.push_back(*wallet);
    if (roster) replacements.push_back(*roster);
    try {
        ReplaceFilesTogether(dataDirectory + "/saves.journal", replacements);
    } catch (const FileJournalError& e) {
        // Only a change that will not be completed later may be reported as leaving the saves
        // unchanged.
        if (!e.completedLater()) return Refused(PrintableText(e.what()));
        // The journal holds the change: the next start completes it.
    }
    std::string what = wallet && roster ? "the wallet and the roster"
                       : wallet         ? "the wallet"
                                        : "the roster";
    return {true, "Imported " + what + "."};
}

}  // namespace fd
