/*
 * Converts between an object's local placement and its world placement, and keeps the parent links
 * of the scene tree. Getters fill the cached world matrix, rotation and scale on demand, going up
 * through the parents first; setters given world values turn them into local ones and store those.
 * Storing a changed local value counts a change for the watchers and marks the caches of the
 * object and its descendants stale. Reparenting edits the children lists of both parents and ends
 * by having the world refresh activity.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace engine {

uint32_t TransformChanges::NewWatchSlot() {
    // Slot 0 means unwatched and slot 1 is shared, so the search covers 2 to 255, which gives 254
    // exclusive holders.
    for (uint32_t slot = kSharedWatch + 1; slot < kWatchSlots; ++slot)
        if (!taken[slot]) {
            taken[slot] = true;
            return slot;
        }
    return kSharedWatch;
}

void TransformChanges::ReleaseWatchSlot(uint32_t slot) {
    if (slot > kSharedWatch && slot < kWatchSlots) taken[slot] = false;
}

glm::quat EulerToQuat(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 QuatToEuler(glm::quat q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings each angle into the range from 0 up to but not including 360: -90 becomes 270. A
        // tiny negative such as -1e-9 rounds to exactly 360 after the addition, and the next line
        // turns that into 0.
        if (d[i] < 0.0f) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

void Transform::Invalidate() {
    // Stops only when all three bits are set. A partly stale object may still have children with
    // clean caches of another kind.
    if (stale_ == kAllStale) return;
    stale_ = kAllStale;
    for (GameObject* c : children_) c->transform().Invalidate();
}

const glm::mat4& Transform::WorldMatrix() const {
    if (stale_ & kMatrixStale) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
        // Asking the parent cleans its matrix before this object's bit is cleared, which keeps the
        // rule Invalidate relies on.
        worldMatrix_ = parent_ ? parent_->transform().WorldMatrix() * m : m;
        stale_ &= ~kMatrixStale;
    }
    return worldMatrix_;
}

glm::mat4 Transform::localToWorld() const {
    return WorldMatrix();
}

glm::mat4 Transform::worldToLocal() const {
    return glm::inverse(WorldMatrix());
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->transform().WorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

// A root clears its bits too: a child's cache may only be clean below a clean parent.
glm::quat Transform::rotation() const {
    if (!parent_) {
        // Left at 7, stale_ would make the next Invalidate stop here, and a child's cached
        // rotation would stay old.
        stale_ &= ~kRotationStale;
        return localRotation_;
    }
    if (stale_ & kRotationStale) {
        worldRotation_ = glm::normalize(parent_->transform().rotation() * localRotation_);
        stale_ &= ~kRotationStale;
    }
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) {
        stale_ &= ~kScaleStale;
        return localScale_;
    }
    if (stale_ & kScaleStale) {
        // Multiplied axis by axis without regard to rotation, so it is only approximate below
        // rotated, unevenly scaled parents.
        worldScale_ = parent_->transform().lossyScale() * localScale_;
        stale_ &= ~kScaleStale;
    }
    return worldScale_;
}

void Transform::SetPosition(glm::vec3 p) {
    const glm::vec3 local =
        parent_ ? glm::vec3(glm::inverse(parent_->transform().WorldMatrix()) * glm::vec4(p, 1.0f))
                : p;
    SetLocalPosition(local);
}

void Transform::SetRotation(glm::quat r) {
    const glm::quat local = parent_ ? glm::inverse(parent_->transform().rotation()) * r : r;
    SetLocalRotation(local);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetForward(glm::vec3 direction) {
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 dir = glm::normalize(direction);
    glm::vec3 up(0, 1, 0);
    // Within about 0.8 degrees of vertical, +Y cannot serve as the up reference, so +Z takes over.
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::Translate(glm::vec3 delta, bool worldSpace) {
    // Either way the length of delta is in world units: the local form turns it by the rotation
    // but does not scale it.
    if (worldSpace)
        SetPosition(position() + delta);
    else
        SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 n = glm::normalize(dir);
    if (std::abs(glm::dot(n, glm::normalize(worldUp))) > 0.9999f) {
        SetForward(n);
        return;
    }
    SetRotation(glm::quatLookAtLH(n, worldUp));
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->transform().parent_)
        if (p == owner_) return;  // would make a cycle
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossyScale();
    if (parent_) {
        auto& sib = parent_->transform().children_;
        sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
        parent_->transform().NoteChange();
    }
    parent_ = parent;
    if (parent_) {
        parent_->transform().children_.push_back(owner_);
        parent_->transform().NoteChange();
    }
    Changed();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const glm::vec3 ps = parent_ ? parent_->transform().lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. An axis on which the parent's
        // scale is 0 takes the world scale as it stands, which avoids dividing by zero.
        localScale_ =
            glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z);
        Changed();
    }
    // Comes last, so that OnEnable and OnDisable hooks it triggers see the final placement.
    owner_->world().SetActive(*owner_, owner_->activeSelf());  // refresh hierarchy state
}

GameObject* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        // The first match by name is taken with no way back: if it lacks the rest of the path, a
        // later sibling of the same name is not tried. Inactive children count too.
        for (GameObject* c : at->children_) {
            if (!c->destroyRequested() && c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = &next->transform();
        // Must come before the prefix is cut, as npos + 1 wraps to 0 and would remove nothing.
        if (slash == std::string_view::npos) return next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->transform().children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), owner_) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    NoteChange();
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
    sib.push_back(owner_);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    NoteChange();
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
    sib.insert(sib.begin(), owner_);
}

GameObject* Transform::root() const {
    GameObject* o = owner_;
    while (o->transform().parent_) o = o->transform().parent_;
    return o;
}

bool Transform::IsChildOf(const GameObject& other) const {
    // The walk starts at the object itself, so it counts as its own child.
    for (const GameObject* o = owner_; o; o = o->transform().parent_)
        if (o == &other) return true;
    return false;
}

}  // namespace engine
