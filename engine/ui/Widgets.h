#pragma once
// Shorthands for building UI by code: a canvas root and widgets under it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine::ui {

// A root object with Canvas, CanvasScaler (720 x 1280, the given match) and RectTransform.
GameObject* CreateCanvas(World& world, std::string name, int sortOrder = 0, float match = 0.0f);

// An object with a RectTransform of the given size at anchoredPosition (centre anchors).
GameObject* CreateWidget(World& world, std::string name, GameObject* parent,
                         glm::vec2 size = {100.0f, 100.0f}, glm::vec2 anchoredPosition = {});

// CreateWidget plus one component T.
template <class T>
T* AddWidget(World& world, std::string name, GameObject* parent, glm::vec2 size = {100.0f, 100.0f},
             glm::vec2 anchoredPosition = {}) {
    return CreateWidget(world, std::move(name), parent, size, anchoredPosition)->AddComponent<T>();
}

}  // namespace engine::ui
