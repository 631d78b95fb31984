// Opening a web address in the player's browser (the rate link).
//
// Only secure addresses are opened: "https://", a non-empty host, and no spaces or control
// characters. Anything else is refused with an error in the log. Implementations hand the
// address on; DesktopUrlOpener starts the desktop's opener, RecordingUrlOpener (headless
// runs, tests) only notes it.
#pragma once

#include <string>
#include <string_view>

namespace fd {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Returns whether the address was accepted and handed on.
    bool Open(const std::string& url);
    static bool IsOpenable(std::string_view url);

  protected:
    // Called with accepted addresses only; returns whether it could be handed on.
    virtual bool Launch(const std::string& url) = 0;
};

}  // namespace fd
