/*
 * Grows a panel's window into view by setting a start scale and tweening it to 1, and asks for the
 * closing advert if the advert service exists.
 */
#include "game/ui/PanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/services/ServicesManager.h"

namespace vantrel {

namespace {
constexpr float kPopFrom = 0.6f;
constexpr float kPopSec = 0.25f;
}  // namespace

void PopInFrom(engine::GameObject* window, float fromScale, float seconds) {
    if (!window) return;
    // Set at once, so that the growth starts here and not from the window's own scale.
    window->transform().SetLocalScale(glm::vec3(fromScale));
    engine::tween::Scale(window->transform(), 1.0f, seconds).SetEase(engine::tween::Ease::OutBack);
}

void PopIn(engine::GameObject* window) {
    PopInFrom(window, kPopFrom, kPopSec);
}

void ShowCloseInterstitial() {
    if (ServicesManager* ads = ServicesManager::instance.Get()) ads->ShowInterstitialAdmobClose();
}

}  // namespace vantrel
