// libFuzzer target for the JSON side of `save write`: any document either gives a save file or
// throws SaveJsonError; nothing else may escape, crash, overflow the stack or trip the
// sanitizers. A save file it gives must decode, and show the same values when encoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "SaveTool.h"
#include "core/SaveRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = fd::SaveFileFromJson(text);
    } catch (const fd::SaveJsonError&) {
        return 0;
    }
    try {
        const auto decoded = fd::DecodeSaveFile(bytes);
        if (const auto* wallet = std::get_if<fd::GameCurrency>(&decoded)) {
            if (fd::EncodeGameCurrency(*wallet) != bytes) std::abort();
        } else if (fd::EncodeCharacterList(std::get<fd::CharacterList>(decoded)) != bytes) {
            std::abort();
        }
    } catch (const fd::NrbfError&) {
        std::abort();  // the tool wrote a file it cannot read back
    }
    return 0;
}
