// The desktop front-end (window, input, sound, and the renderer that draws pictures) seen
// from the rest of the game, which never links the SDL, audio or display libraries itself:
// the front-end is a module of its own, loaded the first time a window opens or a picture is
// drawn. `fightdeck save ...` and headless play without screenshots never load it.
//
//   const FrontEnd& frontEnd = LoadFrontEnd();          // throws when it cannot be loaded
//   std::unique_ptr<FrontEndWindow> window = frontEnd.OpenWindow(size);
//
// The module is fightdeck_frontend.so beside the executable (a build) or in the installed
// library folder; it takes the game's own code from the executable that loads it. A program
// that links the front-end in (the tests) hands it over with UseFrontEnd instead.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "platform/render/Renderer.h"

namespace fd {

class AudioDevice;
class Input;

// A window on the desktop: its renderer, its sound, its input.
class FrontEndWindow {
  public:
    virtual ~FrontEndWindow() = default;
    virtual Renderer& renderer() = 0;
    virtual AudioDevice& audio() = 0;
    // Shows the renderer's current frame.
    virtual void Present() = 0;
    // The events since the last call into the engine's input state.
    virtual void Poll(Input& input) = 0;
    // The player closed the window.
    virtual bool quitRequested() const = 0;
};

// A renderer that draws into memory and writes its frame as a PNG file.
class PictureRenderer : public Renderer {
  public:
    // Throws std::runtime_error naming the path when the file cannot be written.
    virtual void SavePng(const std::string& path) const = 0;
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // `assets` is the game's assets folder (ROOT/assets, see AssetLocator.h), where the fonts
    // are. Throws std::runtime_error when there is no display.
    virtual std::unique_ptr<FrontEndWindow> OpenWindow(
        std::optional<WindowSize> size, const std::filesystem::path& assets) const = 0;
    virtual std::unique_ptr<PictureRenderer> OpenPictureRenderer(
        int width, int height, const std::filesystem::path& assets) const = 0;
    // An image file (PNG, JPEG, BMP, ...) as a texture. Throws std::runtime_error naming the
    // path when it cannot be read or decoded.
    virtual TexturePtr LoadImage(const std::string& path) const = 0;
};

// The front-end, loaded on the first call. Throws std::runtime_error saying what could not be
// loaded and why.
const FrontEnd& LoadFrontEnd();
// Whether the front-end has been loaded (or handed over) in this process.
bool FrontEndLoaded();
// Hands over a front-end linked into the program; LoadFrontEnd returns it from then on.
void UseFrontEnd(const FrontEnd& frontEnd);

}  // namespace fd

// What the module exports: the front-end it holds.
extern "C" const fd::FrontEnd* fd_front_end();
