// The page's canvas as the game's window, for the web build: drawn at the device's pixels
// (the page's device pixel ratio), sized to the page's view and following it, with fingers
// reported by position and no finger also reported as a mouse. And the rate link's opener,
// which opens addresses in a new browser tab.
#pragma once

#include <filesystem>
#include <memory>

#include "FrontEnd.h"
#include "platform/io/UrlOpener.h"

namespace fd {

// `assets` is the game's assets folder (the fonts). Throws std::runtime_error when the canvas
// cannot be drawn on.
std::unique_ptr<FrontEndWindow> OpenBrowserWindow(const std::filesystem::path& assets);
std::unique_ptr<UrlOpener> MakeBrowserUrlOpener();

}  // namespace fd
