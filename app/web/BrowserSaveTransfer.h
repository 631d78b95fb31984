// The save files' way in and out of a browser page. An export downloads the wallet and the
// roster as they are on disk. An import asks the page for files (its file picker); the page
// writes what was picked into a folder and calls Picked, which checks and puts them in place
// (ImportSaves) and, when they replaced the saves, reloads the page once they are in the
// browser's storage, so the game starts again on them.
#pragma once

#include <string>

#include "platform/io/SaveTransfer.h"

namespace fd {

class BrowserSaveTransfer final : public SaveTransfer {
  public:
    explicit BrowserSaveTransfer(std::string dataDirectory)
        : dataDirectory_(std::move(dataDirectory)) {}
    void Export() override;
    void Import() override;
    std::string status() const override { return status_; }

    // `names` are the picked files' names, one a line; their bytes are `folder`/0, /1, ...
    void Picked(const std::string& folder, const std::string& names);

  private:
    std::string dataDirectory_;
    std::string status_;
};

}  // namespace fd
