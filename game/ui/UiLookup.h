#pragma once
// Child lookups by path for the HUD and the counters; a missing widget reads as null so a
// layout without it simply leaves that part out.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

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

}  // namespace vantrel::ui
