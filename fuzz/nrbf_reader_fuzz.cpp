// libFuzzer target for the save-file reader: any input either decodes or throws NrbfError;
// nothing else may escape, crash or trip the sanitizers. A decoded file must encode and decode
// back to the same values, and whatever the layout path takes the graph path must take with the
// same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "core/SaveFileDecoder.h"
#include "core/SaveRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // Compared as encoded bytes, which keep every bit of a NaN.
    if (const auto fast = fd::SaveFileDecoder::RosterFromLayout(bytes)) {
        if (fd::EncodeCharacterList(fd::SaveFileDecoder::RosterFromGraph(bytes)) !=
            fd::EncodeCharacterList(*fast)) {
            std::abort();
        }
    }
    if (const auto fast = fd::SaveFileDecoder::WalletFromLayout(bytes)) {
        if (!(fd::SaveFileDecoder::WalletFromGraph(bytes) == *fast)) std::abort();
    }
    try {
        const auto decoded = fd::DecodeSaveFile(bytes);
        const std::string library = fd::DecodeLibraryName(bytes);
        if (const auto* wallet = std::get_if<fd::GameCurrency>(&decoded)) {
            if (!(fd::DecodeGameCurrency(fd::EncodeGameCurrency(*wallet, library)) == *wallet)) {
                std::abort();
            }
        } else {
            const auto& roster = std::get<fd::CharacterList>(decoded);
            const auto again = fd::EncodeCharacterList(roster, library);
            if (fd::EncodeCharacterList(fd::DecodeCharacterList(again), library) != again) {
                std::abort();
            }
        }
    } catch (const fd::NrbfError&) {
    }
    return 0;
}
