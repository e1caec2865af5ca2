#pragma once
// Window shapes: on screens that are comparatively wide (tablets, a landscape window) the 3D
// view takes its wide-screen field of view and the interface is scaled by height instead of
// width. Both follow the screen as it changes (a resized window, fullscreen on and off).
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace vantrel {

// Width over height above which a screen counts as wide.
inline constexpr float kWideScreenAspect = 0.65f;
bool IsWideScreen(int width, int height);

class AdaptiveCamera : public engine::Component {
  public:
    // The field of view on a wide screen; on a tall one the camera keeps its own.
    float wideFieldOfView = 16.0f;

    void Awake() override;
    void LateUpdate() override;

  private:
    void Apply();
    float tallFieldOfView_ = 0.0f;
    glm::ivec2 appliedFor_{-1, -1};
};

class AdaptiveCanvas : public engine::Component {
  public:
    void Awake() override;
    void LateUpdate() override;

  private:
    void Apply();
    float tallMatch_ = 0.0f;
    glm::ivec2 appliedFor_{-1, -1};
};

// Holds a container stretched over its canvas below the advert banner's strip at the top of
// the screen, so nothing laid out in it is ever hidden by a banner.
class BannerInset : public engine::Component {
  public:
    void Awake() override;
    void LateUpdate() override;

    // The banner's height in canvas units for a screen and a canvas scale factor.
    static float InsetFor(glm::ivec2 screen, float scaleFactor);

  private:
    void Apply();
};

}  // namespace vantrel
