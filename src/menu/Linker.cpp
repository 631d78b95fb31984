/*
 * Builds the store page's https address from two scene settings and passes it to the platform's
 * URL opener. RateUs gets the address from StorePageAddress, which refuses a host that is not a
 * plain name and escapes the identifier through PercentEncode. Failures are logged and end the
 * call.
 */
#include "menu/Linker.h"

#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/io/UrlOpener.h"

namespace fd {

namespace {

// Compares ASCII ranges directly, so the answer does not change with the locale and bytes above
// 127 are simply refused.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A host name, optionally with a port: the address's authority may hold nothing else, so
// a setting cannot add a user, a path or a query of its own.
bool IsPlainHost(std::string_view host) {
    const std::size_t colon = host.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the name.
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (const char c : name) {
        if (!IsAlnum(c) && c != '-' && c != '.') return false;
    }
    if (colon == std::string_view::npos) return true;
    const std::string_view port = host.substr(colon + 1);
    // "host:443" passes; "host:" fails on the empty port, and "host:80:1" fails below because its
    // second colon is not a digit.
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string Linker::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // Where char is signed, a byte such as 0xE9 is negative and would index outside kHex.
            // As unsigned it gives 14 and 9, written %E9.
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
    return out;
}

std::optional<std::string> Linker::StorePageAddress(std::string_view host,
                                                    std::string_view packageIdentifier) {
    if (!IsPlainHost(host)) {
        Log::Error("the store host \"" + std::string(host) + "\" is not a plain host name");
        return std::nullopt;
    }
    if (packageIdentifier.empty()) {
        Log::Error("the store page needs the game's package identifier");
        return std::nullopt;
    }
    return "https://" + std::string(host) +
           "/store/apps/details?id=" + PercentEncode(packageIdentifier);
}

void Linker::RateUs() {
    const auto address = StorePageAddress(storeHost, packageIdentifier);
    if (!address) return;
    UrlOpener* opener = framework_.services().urlOpener;
    if (opener == nullptr) {
        Log::Error("cannot open " + *address + ": no URL opener");
        return;
    }
    if (!opener->Open(*address)) Log::Error("the store page could not be opened: " + *address);
}

}  // namespace fd
