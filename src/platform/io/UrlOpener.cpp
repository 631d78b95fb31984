/*
 * Checks a web address before Open hands it to the subclass's Launch; a refused one is logged
 * instead.
 */
#include "platform/io/UrlOpener.h"

#include "platform/engine/Log.h"
#include "platform/io/PrintableText.h"

namespace fd {

bool UrlOpener::IsOpenable(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = url[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kScheme[i]) return false;
    }
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const char first = url[kScheme.size()];
    return first != '/' && first != '?' && first != '#';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Error("refused to open \"" + PrintableText(url) +
                   "\": only https:// addresses are opened");
        return false;
    }
    return Launch(url);
}

}  // namespace fd
