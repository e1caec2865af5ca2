#include "game/services/ScreenAdaptation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace vantrel {

bool IsWideScreen(int width, int height) {
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) > kWideScreenAspect;
}

void AdaptiveCamera::Awake() {
    const glm::ivec2 s = world().screenSize();
    if (!IsWideScreen(s.x, s.y)) return;
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->SetFieldOfView(16.0f);
}

void AdaptiveCanvas::Awake() {
    const glm::ivec2 s = world().screenSize();
    if (!IsWideScreen(s.x, s.y)) return;
    if (auto* scaler = gameObject().GetComponent<engine::ui::CanvasScaler>())
        scaler->matchWidthOrHeight = 1.0f;
}

}  // namespace vantrel
