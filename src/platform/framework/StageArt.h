// The drawn stages: each stage's background in three layers (far: sky, walls, the view; middle:
// pillars, cranes, tanks; floor: what the fighters stand on), painted once per stage the first
// time it is shown, and a preview of the three put together for the stage selection.
//
// Stages are known by their names in data/stages.json ("Dojo", "Harbour", "Rooftop"); a name
// without art of its own gets a plain room in neutral colours, so a new stage shows something
// until it is drawn.
//
// The layers are laid out on the portrait canvas: the fighters' feet stand at kStageFloorY, the
// far layer covers the whole canvas, and every layer is kStageSlack wider on each side so it can
// shift with the fighters.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace fd {

inline constexpr float kStageFloorY = 1300.0f;
inline constexpr float kStageSlack = 60.0f;

struct StageArt {
    TexturePtr far;      // the whole canvas and the slack, opaque
    TexturePtr middle;   // kStageMiddleTop .. kStageFloorY
    TexturePtr floor;    // kStageFloorY - 10 .. kStageFloorBottom
    TexturePtr preview;  // the three together, about the stage button's shape

    // Painted on the first call for `stage`, then kept.
    static const StageArt& For(std::string_view stage);
};

inline constexpr float kStageMiddleTop = 600.0f;
inline constexpr float kStageFloorBottom = 1500.0f;

}  // namespace fd
