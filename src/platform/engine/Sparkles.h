// The bits of drawing the reward effects share: a four-pointed sparkle and a burst of them.
// The pictures are painted once, the first time they are drawn; a burst draws from the stack.
#pragma once

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace fd {

// A white four-pointed star with a soft glow, 64 x 64, to be tinted.
const Texture& SparkleTexture();

// `count` sparkles flying out of `centre` (canvas pixels, y down) `t` of the way (0 .. 1) to
// `radius`, turning and shrinking as they go, tinted by `tint` (its alpha included).
void DrawSparkleBurst(Renderer& renderer, Vec2 centre, float radius, float t, int count, float size,
                      Color tint);

}  // namespace fd
