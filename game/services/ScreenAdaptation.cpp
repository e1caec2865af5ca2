/*
 * Fits the camera, the canvas scaling and the banner-free area to the current screen size. Each
 * component applies itself in Awake and checks again in LateUpdate. The camera and canvas
 * components keep the original setting for tall screens and reapply only when the size differs
 * from appliedFor_. BannerInset works from the scaler that AdaptiveCanvas may change, so it
 * recalculates each time.
 */
#include "game/services/ScreenAdaptation.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vantrel {

bool IsWideScreen(int width, int height) {
    // 1080x1920 gives 0.5625 and is not wide; 1536x2048 gives 0.75 and is. The height test
    // prevents a division by zero.
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) > kWideScreenAspect;
}

void AdaptiveCamera::Awake() {
    // Must be read before Apply, which may overwrite it with the wide value.
    if (auto* camera = gameObject().GetComponent<engine::Camera>())
        tallFieldOfView_ = camera->fieldOfView();
    Apply();
}

void AdaptiveCamera::LateUpdate() {
    if (world().screenSize() != appliedFor_) Apply();
}

void AdaptiveCamera::Apply() {
    const glm::ivec2 s = world().screenSize();
    // Recorded even without a camera, so LateUpdate does not call Apply again for the same size.
    appliedFor_ = s;
    if (auto* camera = gameObject().GetComponent<engine::Camera>())
        camera->SetFieldOfView(IsWideScreen(s.x, s.y) ? wideFieldOfView : tallFieldOfView_);
}

void AdaptiveCanvas::Awake() {
    if (auto* scaler = gameObject().GetComponent<engine::ui::CanvasScaler>())
        tallMatch_ = scaler->matchWidthOrHeight;
    Apply();
}

void AdaptiveCanvas::LateUpdate() {
    if (world().screenSize() != appliedFor_) Apply();
}

void AdaptiveCanvas::Apply() {
    const glm::ivec2 s = world().screenSize();
    appliedFor_ = s;
    // 1 matches height alone; a tall screen gets its saved setting back.
    if (auto* scaler = gameObject().GetComponent<engine::ui::CanvasScaler>())
        scaler->matchWidthOrHeight = IsWideScreen(s.x, s.y) ? 1.0f : tallMatch_;
}

float BannerInset::InsetFor(glm::ivec2 screen, float scaleFactor) {
    if (scaleFactor <= 0.0f) return 0.0f;
    // A strip 150 high at scale 1.5 takes 100 canvas units.
    return engine::AdBannerRect(screen).height / scaleFactor;
}

void BannerInset::Awake() {
    Apply();
}

void BannerInset::LateUpdate() {
    // Every frame: the canvas's own adaptation to a new screen may run after this one.
    Apply();
}

void BannerInset::Apply() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // The scale the canvas will be drawn at, from its scaler (the last layout pass may be a
    // screen size behind).
    float scale = 1.0f;
    // The search starts at this object and stops at the nearest one with both a scaler and a
    // canvas; without one the scale stays 1.
    for (engine::GameObject* o = &gameObject(); o; o = o->transform().parent())
        if (auto* scaler = o->GetComponent<engine::ui::CanvasScaler>();
            scaler && o->GetComponent<engine::ui::Canvas>()) {
            scale = scaler->ScaleFactorFor(glm::vec2(world().screenSize()));
            break;
        }
    const float inset = InsetFor(world().screenSize(), scale);
    // Stretched anchors make sizeDelta relative to the parent. With a centred pivot and an inset
    // of 100, the height shrinks by 100 and the centre drops by 50, so the bottom edge stays put
    // and the top clears the banner.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->sizeDelta = {0.0f, -inset};
    rect->anchoredPosition = {0.0f, -inset * 0.5f};
}

}  // namespace vantrel
