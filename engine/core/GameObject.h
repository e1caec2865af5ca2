/*
 * Defines the scene object and the templates that add and look up its components. Lookups go
 * through components_ in list order and test with dynamic_cast, so T may also be a base class or
 * an interface. They pass over components whose destruction has been requested, though these are
 * still in the list. The child searches go depth first, an object's own components before those of
 * its children.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects live in
// their world's table; hold other objects as ObjectRef and their components as Ref<T>.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class GameObject {
  public:
    // transform_ is built with a reference to this object, so a plain copy would be left with a
    // transform tied to the original.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    const Handle& handle() const { return handle_; }
    ObjectRef ref() const { return ObjectRef(handle_); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    static constexpr const char* kUntagged = "Untagged";
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Kept when a scene is loaded (applies to the object's root).
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const;
    bool isTemplate() const { return isTemplate_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Awake (and OnEnable) run at once if the object is active and no batch is building.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Into a caller's vector (cleared first), so a hot path can keep its room.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The raw list: it can still hold components waiting to be destroyed, which the lookups below
    // skip.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Shorthands for transform().Find(path) and a Find that logs nothing.
    GameObject* Find(std::string_view path) const { return transform_.Find(path); }

  private:
    friend class World;
    friend class Transform;
    friend class Resources;
    GameObject(World& world, std::string name);
    void AttachComponent(Component* comp, const ComponentType& type);

    World* world_;
    Handle handle_;
    Transform transform_;
    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true: a newly constructed object does not yet count
    // as active in the scene.
    bool activeInHierarchy_ = false;
    bool survive_ = false;
    bool isTemplate_ = false;
    bool destroyRequested_ = false;
    // Owns the components; pointers given out by AddComponent and the lookups are borrowed and
    // must not be deleted.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    // T's constructor runs before the component is attached, so it must not use gameObject(),
    // world() or anything that relies on them. Such work belongs in Awake or later.
    T* comp = new T(std::forward<Args>(args)...);
    AttachComponent(comp, ComponentTypeOf<T>());
    return comp;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        // Skipping these lets a replacement added in the same frame be found instead of the
        // component on its way out.
        if (c->destroyRequested_) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_) {
        if (c->destroyRequested_) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Without includeInactive, an object that is not active in the hierarchy ends the search here.
    // Templates are let through, so their components can be found although they are not active.
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.children()) {
        // A template child would pass the test at the top whatever its own flag says, so that flag
        // is checked here.
        if (!includeInactive && !child->activeSelf_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Looks at the object's own flag only, not at its parents', so a search may start below an
    // inactive parent. An object switched off hides its whole subtree.
    if (!includeInactive && !activeSelf_) return;
    for (const auto& c : components_) {
        if (c->destroyRequested_) continue;
        // Appends without clearing, unlike GetComponents, because the recursion below gathers into
        // the same vector. A caller that reuses out has to clear it first.
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (GameObject* child : transform_.children())
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts with this object, so its own component wins over a parent's; active flags play no
    // part.
    for (const GameObject* o = this; o; o = o->transform_.parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
