#pragma once
// Child lookups by path for the HUD and the counters; a missing widget reads as null so a
// layout without it simply leaves that part out.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace vantrel::ui {

inline engine::GameObject* Child(const engine::GameObject* root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}

template <class T>
T* ChildComponent(const engine::GameObject* root, std::string_view path) {
    engine::GameObject* obj = Child(root, path);
    return obj ? obj->GetComponent<T>() : nullptr;
}

inline void SetActive(engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}
inline void SetActive(const engine::ObjectRef& ref, bool active) {
    SetActive(ref.Get(), active);
}

// Sets the text of the label at `path` under root, when there is one.
void SetChildText(const engine::GameObject* root, std::string_view path, std::string text);

// The anchored position of a widget, whether or not a layout pass has run yet.
glm::vec2 Anchored(engine::GameObject& obj);
void SetAnchored(engine::GameObject& obj, glm::vec2 p);

}  // namespace vantrel::ui
