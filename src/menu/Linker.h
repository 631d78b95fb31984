// The rate button's link: opens the game's page in the app store,
//   https://<storeHost>/store/apps/details?id=<packageIdentifier>
// with the identifier percent-encoded. Both parts are settings of the scene. The address is
// handed to the platform's URL opener (the desktop's opener, started without a shell; in
// headless runs it is only recorded). A failure to open is logged and the game goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"

namespace fd {

class Framework;

class Linker : public Behaviour {
  public:
    static constexpr const char* kDefaultStoreHost = "play.google.com";
    static constexpr const char* kDefaultPackageIdentifier = "org.fightdeck.game";

    explicit Linker(Framework& framework) : framework_(framework) {}

    std::string storeHost = kDefaultStoreHost;
    std::string packageIdentifier = kDefaultPackageIdentifier;

    // Bound to the rate button.
    void RateUs();

    // The store page's address, or nothing (with the reason in the log) when the host is
    // not a plain host name (letters, digits, '-' and '.', optionally ":port") or the
    // identifier is empty.
    static std::optional<std::string> StorePageAddress(std::string_view host,
                                                       std::string_view packageIdentifier);
    // Every byte outside the unreserved characters (letters, digits, "-._~") as %XX.
    static std::string PercentEncode(std::string_view text);

  private:
    Framework& framework_;
};

}  // namespace fd
