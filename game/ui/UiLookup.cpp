/*
 * Sets label texts and reads or writes widget positions, falling back to the plain transform for
 * objects without a RectTransform.
 */
#include "game/ui/UiLookup.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vantrel::ui {

void SetChildText(const engine::GameObject* root, std::string_view path, std::string text) {
    if (auto* label = ChildComponent<engine::ui::Text>(root, path)) label->SetText(std::move(text));
}

glm::vec2 Anchored(engine::GameObject& obj) {
    if (auto* rect = obj.GetComponent<engine::ui::RectTransform>()) return rect->anchoredPosition;
    return glm::vec2(obj.transform().localPosition());
}

void SetAnchored(engine::GameObject& obj, glm::vec2 p) {
    if (auto* rect = obj.GetComponent<engine::ui::RectTransform>()) {
        rect->anchoredPosition = p;
        return;
    }
    // Only x and y are replaced: {5, 7} set on an object at z 2 gives {5, 7, 2}.
    const glm::vec3 local = obj.transform().localPosition();
    obj.transform().SetLocalPosition({p.x, p.y, local.z});
}

}  // namespace vantrel::ui
