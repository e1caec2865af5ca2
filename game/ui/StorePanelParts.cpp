#include "game/ui/StorePanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace vantrel::storepanels {

void PopIn(engine::GameObject* body) {
    if (!body) return;
    body->transform().SetLocalScale(glm::vec3(0.0f));
    engine::tween::Scale(body->transform(), 1.0f, 0.3f).SetEase(engine::tween::Ease::OutBack);
}

engine::Ref<engine::ui::Button> ButtonOn(engine::GameObject* obj) {
    return engine::Ref<engine::ui::Button>(obj ? obj->GetComponent<engine::ui::Button>() : nullptr);
}

void SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace vantrel::storepanels
