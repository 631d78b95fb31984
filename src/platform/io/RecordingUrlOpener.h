// A URL opener that opens nothing and keeps the accepted addresses, for headless runs and
// tests.
#pragma once

#include <string>
#include <vector>

#include "platform/io/UrlOpener.h"

namespace fd {

class RecordingUrlOpener final : public UrlOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    bool Launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace fd
