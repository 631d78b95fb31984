// The critically damped smoothing the paging widgets glide with: one step of a spring that
// moves `current` towards `target` without overshooting it, limited to `maxSpeed` units per
// second. `velocity` carries the spring's state from one step to the next. Every operation
// is float32, in a fixed order, so a step gives the same result on every build.
#pragma once

namespace fd {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace fd
