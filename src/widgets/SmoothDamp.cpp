#include "widgets/SmoothDamp.h"

#include <algorithm>

namespace fd {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    // Tested low bound first, so a negative speed limit (an inverted range) is still defined.
    float change = current - target;
    if (change < -maxChange) {
        change = -maxChange;
    } else if (change > maxChange) {
        change = maxChange;
    }
    const float limitedTarget = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    float newVelocity = (velocity - omega * temp) * k;
    float result = limitedTarget + (change + temp) * k;

    // A step that would pass the original target stops on it.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        newVelocity = 0.0f;
    }
    velocity = newVelocity;
    return result;
}

}  // namespace fd
