#pragma once
// Wide screens (tablets): a narrower 3D view and a canvas scaled by height, decided once
// when the component is created.
#include "engine/core/Component.h"

namespace vantrel {

// Width over height above which a screen counts as wide.
inline constexpr float kWideScreenAspect = 0.65f;
bool IsWideScreen(int width, int height);

class AdaptiveCamera : public engine::Component {
  public:
    void Awake() override;
};

class AdaptiveCanvas : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace vantrel
