#pragma once
#include <cstdint>

namespace engine {

// Frame clock of a world. Scaled time stops while timeScale is 0; unscaled time does not.
struct Time {
    float deltaTime = 0.0f;  // scaled seconds of this frame (fixed step inside physics steps)
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall does not run a burst of physics steps
    double time = 0.0;                     // scaled seconds since the world started
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the front end likes
    bool inFixedStep = false;
};

}  // namespace engine
