/*
 * Moves save files between the data directory and the page, leaving the outcome as a line in
 * status_. An export finishes within its call. An import takes two: Import only asks the page for
 * files, and the page's later call to Picked reads and installs them. In both directions a read
 * that throws ends the call with its message in status_.
 */
#include "web/BrowserSaveTransfer.h"

#include <emscripten.h>

#include <exception>
#include <sstream>
#include <vector>

#include "SaveImport.h"
#include "platform/io/File.h"
#include "platform/io/PrintableText.h"

namespace fd {

void BrowserSaveTransfer::Export() {
    std::vector<std::string> exported;
    for (const char* name : {"Data.dat", "CharacterData1.dat"}) {
        const std::string path = dataDirectory_ + "/" + name;
        // A save not yet written is skipped, so one file or none may be exported.
        if (!FileExists(path)) continue;
        try {
            const std::vector<std::uint8_t> bytes = ReadRegularFile(path, kMaxImportedFileBytes);
            // The page gets an address into `bytes`, which is freed after this pass, so fdDownload
            // must copy before it returns.
            EM_ASM({ Module.fdDownload(UTF8ToString($0), $1, $2); }, name, bytes.data(),
                   bytes.size());
            exported.push_back(name);
        } catch (const std::exception& e) {
            status_ = "Cannot export: " + PrintableText(e.what());
            return;
        }
    }
    if (exported.empty()) {
        status_ = "There are no saves to export yet.";
    } else {
        status_ = "Exported " + exported.front() +
                  (exported.size() > 1 ? " and " + exported.back() : std::string()) + ".";
    }
}

void BrowserSaveTransfer::Import() {
    status_.clear();
    EM_ASM({ Module.fdPickSaves(); });
}

void BrowserSaveTransfer::Picked(const std::string& folder, const std::string& names) {
    std::vector<PickedFile> files;
    std::istringstream lines(names);
    std::string name;
    // The line number is the file's name in the folder: "a\nb" reads folder/0, then folder/1.
    for (int i = 0; std::getline(lines, name); ++i) {
        PickedFile file{name, {}};
        try {
            file.bytes =
                ReadRegularFile(folder + "/" + std::to_string(i), kMaxImportedFileBytes + 1);
        } catch (const std::exception& e) {
            status_ = "Not imported: " + PrintableText(e.what()) + ". Your saves are unchanged.";
            // Leaving before ImportSaves keeps one unreadable file from causing a partial import.
            return;
        }
        files.push_back(std::move(file));
    }
    const SaveImportResult result = ImportSaves(files, dataDirectory_);
    status_ = result.message;
    if (result.replaced) {
        status_ += " Starting again with them…";
        EM_ASM({ Module.fdReloadAfterCopy = true; });
    }
}

}  // namespace fd
