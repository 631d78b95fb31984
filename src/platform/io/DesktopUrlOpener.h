// Opens addresses with the desktop's opener program (xdg-open), started directly with the
// address as its single argument, never through a shell. The opener runs detached: the call
// returns once the program has started, and nothing waits for it afterwards.
#pragma once

#include <string>

#include "platform/io/UrlOpener.h"

namespace fd {

class DesktopUrlOpener final : public UrlOpener {
  public:
    // `program` is looked up on PATH unless it contains a '/'.
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  protected:
    // False, with an error in the log, when the program could not be started.
    bool Launch(const std::string& url) override;

  private:
    std::string program_;
};

}  // namespace fd
