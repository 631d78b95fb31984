// The drawn stages: each stage's background in three layers (far: sky, walls, the view; middle:
// pillars, cranes, tanks; floor: what the fighters stand on), painted once per stage the first
// time it is shown, and a preview of the three put together for the stage selection.
//
// A stage names the style it is drawn in with the "art" of its entry in data/stages.json
// ("dojo", "harbour", "rooftop" or "plain", a room in neutral colours); any number of stages may
// share a style, so a new stage in an existing style needs no code. A new style is a painter
// function in StageArt.cpp and its name in the table there.
//
// The layers are laid out on the portrait canvas: the fighters' feet stand at kStageFloorY, the
// far layer covers the whole canvas, and every layer is kStageSlack wider on each side so it can
// shift with the fighters.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace fd {

inline constexpr float kStageFloorY = 1300.0f;
inline constexpr float kStageSlack = 250.0f;

struct StageArt {
    TexturePtr far;      // the whole canvas and the slack, opaque
    TexturePtr middle;   // kStageMiddleTop .. kStageFloorY
    TexturePtr floor;    // kStageFloorY - 10 .. kStageFloorBottom
    TexturePtr preview;  // the three together, about the stage button's shape

    // The style's layers, painted on the first call for it, then kept; a style the game does
    // not have is drawn as the plain room.
    static const StageArt& For(std::string_view style);
    // The styles there are, the plain room last.
    static std::span<const std::string_view> Styles();
    static bool Has(std::string_view style);
};

inline constexpr std::string_view kPlainStageArt = "plain";

inline constexpr float kStageMiddleTop = 600.0f;
inline constexpr float kStageFloorBottom = 1500.0f;

}  // namespace fd
