// The screen the widgets lay out on, in whole pixels: the portrait canvas the renderer maps
// onto its output, whatever the window's size.
#pragma once

#include "platform/render/Renderer.h"

namespace fd {

inline int ScreenPixelWidth() {
    return static_cast<int>(kCanvasWidth);
}
inline int ScreenPixelHeight() {
    return static_cast<int>(kCanvasHeight);
}

}  // namespace fd
