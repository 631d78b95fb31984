/*
 * Checks how a store page address is built and what happens when it is opened. Linker joins its
 * host and an encoded identifier into an address and hands that to the URL opener from the
 * platform services; the recording opener keeps it for inspection, and a failing one stands in for
 * a broken desktop.
 */
#include <gtest/gtest.h>

#include "menu/Linker.h"
#include "menu/MenuFixture.h"
#include "platform/io/DesktopUrlOpener.h"

namespace fd::test {
namespace {

class LinkerTest : public MenuFixture {
  protected:
    Linker& AddLinker() { return engine.CreateObject("RateUs").AddBehaviour<Linker>(*framework); }
};

TEST_F(LinkerTest, RateUsOpensTheStorePageOfTheGame) {
    AddLinker().RateUs();
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0], "https://play.google.com/store/apps/details?id=org.fightdeck.game");
}

TEST_F(LinkerTest, TheAddressIsBuiltFromTheHostAndTheEncodedIdentifier) {
    struct Case {
        const char* host;
        const char* id;
        const char* address;  // nullptr: refused
    };
    // Only a plain host with an optional numeric port is accepted, so a host cannot bring its own
    // path, query or user part. The identifier is encoded byte by byte: é is two bytes in UTF-8
    // and becomes %C3%A9, while dot, underscore, hyphen and tilde stay as they are.
    for (const Case& c : {
             Case{"store.example", "com.example.app",
                  "https://store.example/store/apps/details?id=com.example.app"},
             Case{"store.example:8443", "a_b-c~d",
                  "https://store.example:8443/store/apps/details?id=a_b-c~d"},
             Case{"store.example", "a b&c=d#e/f",
                  "https://store.example/store/apps/details?id=a%20b%26c%3Dd%23e%2Ff"},
             Case{"store.example", "\xc3\xa9",
                  "https://store.example/store/apps/details?id=%C3%A9"},
             Case{"", "id", nullptr},
             Case{"evil.example/x?y", "id", nullptr},
             Case{"user@evil.example", "id", nullptr},
             Case{"store.example:", "id", nullptr},
             Case{"store.example:80a", "id", nullptr},
             Case{".store.example", "id", nullptr},
             Case{"store.example", "", nullptr},
         }) {
        SCOPED_TRACE(c.host + std::string(" ") + c.id);
        const auto address = Linker::StorePageAddress(c.host, c.id);
        if (c.address == nullptr) {
            EXPECT_EQ(address, std::nullopt);
        } else {
            EXPECT_EQ(address, c.address);
        }
    }
}

TEST_F(LinkerTest, ARefusedOrFailedOpeningIsLoggedAndTheGameGoesOn) {
    Linker& linker = AddLinker();
    linker.storeHost = "evil.example/path";
    linker.RateUs();
    EXPECT_TRUE(urls.opened().empty());
    EXPECT_TRUE(Log::Contains("is not a plain host name"));

    DesktopUrlOpener missing("/nonexistent/opener");
    // Copies the running services so that only the opener differs; the new framework then needs a
    // Linker of its own.
    PlatformServices services = framework->services();
    services.urlOpener = &missing;
    Rebuild(services);
    Linker& other = AddLinker();
    // Drops earlier messages, so the one found below comes from this call.
    Log::Clear();
    other.RateUs();
    EXPECT_TRUE(Log::Contains("could not be opened"));
    Step();
}

}  // namespace
}  // namespace fd::test
