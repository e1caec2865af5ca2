#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Forward is +Z, up is +Y, right is +X; Euler angles are in degrees, applied Z, X, then Y.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Counts of changes of any placement, parent, layer or activity in one world, so a system
// that mirrors transforms (physics) can skip its sync when nothing moved. `watched` counts
// those of watched objects only: the UI layout watches every object it visits, so it can tell
// that none of its trees changed while the 3D scene moves.
struct TransformChanges {
    static constexpr uint32_t kWatchSlots = 256;
    static constexpr uint32_t kSharedWatch = 1;
    uint64_t all = 0;
    uint64_t watched = 0;
    uint64_t slots[kWatchSlots] = {};
    bool taken[kWatchSlots] = {};

    // When all are taken the shared slot is handed out. A released slot may be handed out
    // again; objects still watched with it then count for the new holder until they are
    // watched again (a spare relayout, never a lost one).
    uint32_t NewWatchSlot();
    void ReleaseWatchSlot(uint32_t slot);
    uint64_t SlotChangeCount(uint32_t slot) const { return slots[slot]; }
};

class Transform {
  public:
    Transform(GameObject& owner, TransformChanges& changes) : owner_(&owner), changes_(&changes) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    // Writing the value already held is not a change: the UI layout re-applies placements
    // every pass, and physics skips its sync while nothing moved.
    void SetLocalPosition(glm::vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(glm::quat r) {
        const glm::quat n = glm::normalize(r);
        if (n == localRotation_) return;
        localRotation_ = n;
        Changed();
    }
    void SetLocalScale(glm::vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        Changed();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 p, glm::quat r) {
        SetPosition(p);
        SetRotation(r);
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    void SetForward(glm::vec3 direction);

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }

    void Translate(glm::vec3 delta, bool worldSpace = false);
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    GameObject* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and (approximately) scale.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return children_[i]; }
    const std::vector<GameObject*>& children() const { return children_; }
    // A direct child by name, or a path of names "center/boss".
    GameObject* Find(std::string_view path) const;
    int siblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    GameObject* root() const;
    bool IsChildOf(const GameObject& other) const;

    // A change of this object's placement, parent, children, layer, activity or components.
    void NoteChange() {
        ++changes_->all;
        if (watchSlot_) {
            ++changes_->watched;
            ++changes_->slots[watchSlot_];
        }
    }

    // Counted in TransformChanges::watched from now on.
    void Watch() { Watch(kSharedWatch); }
    // Watch slots count the changes of the objects watched with them, so each canvas can
    // tell its own tree changed while the others did not. An object watched again moves to
    // the new slot; kSharedWatch is for objects more than one watcher depends on.
    static constexpr uint32_t kSharedWatch = TransformChanges::kSharedWatch;
    void Watch(uint32_t slot) { watchSlot_ = slot; }

  private:
    friend class World;
    enum : uint8_t { kMatrixStale = 1, kRotationStale = 2, kScaleStale = 4, kAllStale = 7 };
    // Local values changed: the cached world values of this object and everything below it
    // are stale. A child's cache is only filled through its parent's, so a parent that is
    // already stale has stale children too and the walk stops there.
    void Changed() {
        NoteChange();
        Invalidate();
    }
    void Invalidate();
    const glm::mat4& WorldMatrix() const;

    GameObject* owner_;
    TransformChanges* changes_;  // the world's
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable uint8_t stale_ = kAllStale;
    uint32_t watchSlot_ = 0;  // 0: not watched
};

// Euler angles (degrees, Z then X then Y) to a rotation and back.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace engine
