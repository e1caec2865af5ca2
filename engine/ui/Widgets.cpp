/*
 * Creates UI objects in code, giving each a RectTransform before anything else. CreateCanvas makes
 * a parentless root and passes match to the scaler and sortOrder to the canvas; CreateWidget makes
 * a sized, positioned object under the given parent.
 */
#include "engine/ui/Widgets.h"

namespace engine::ui {

GameObject* CreateCanvas(World& world, std::string name, int sortOrder, float match) {
    GameObject* root = world.CreateObject(std::move(name));
    root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
    root->AddComponent<Canvas>(sortOrder);
    return root;
}

GameObject* CreateWidget(World& world, std::string name, GameObject* parent, glm::vec2 size,
                         glm::vec2 anchoredPosition) {
    GameObject* obj = world.CreateObject(std::move(name), parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = anchoredPosition;
    return obj;
}

}  // namespace engine::ui
