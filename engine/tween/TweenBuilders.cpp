/*
 * Creates tweens and finds them again by target or id. Each builder asks a TweenSystem for a
 * record, fills in the end value and the settings its kind needs, and returns a handle holding the
 * record's id. Start values are not read here but in Startup, so a builder can run long before its
 * tween does. The calls at the end work the other way round: they test the records of the current
 * system and act on those that match.
 */
#include "engine/tween/TweenData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace engine::tween {

namespace {

// Used by the builders that are given no object or component to take a world from. On null they
// return an empty handle, on which later chained calls do nothing.
TweenSystem* SystemOrLog(const char* what) {
    World* w = World::Current();
    if (!w) {
        log::Error().error("tween: {} without a current world", what);
        return nullptr;
    }
    return &TweenSystem::Of(*w);
}

// Takes the system from the transform's own world, so these tweens work without a current world.
// Binding the object is what lets ResolveTargets hand its transform to Startup and Apply, and stop
// the tween once the object is destroyed.
TweenData& MakeOn(Transform& t, int kind, float duration) {
    TweenData& d = TweenSystem::Of(t.gameObject().world()).Create(kind, duration);
    d.targetObj = t.gameObject().handle();
    return d;
}

}  // namespace

Sequence MakeSequence() {
    TweenSystem* sys = SystemOrLog("sequence");
    return sys ? Sequence(sys->Create(kSequence, 0.0f).id) : Sequence();
}

namespace {
// All value types travel as a vec4, so one kind serves every To overload. No target is bound here:
// whatever the getter and setter capture must outlive the tween, or the caller must bind a target
// with SetTarget.
Tween MakeCustom(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                 float duration) {
    TweenSystem* sys = SystemOrLog("value tween");
    if (!sys) return Tween();
    TweenData& d = sys->Create(kCustom, duration);
    d.get = std::move(get);
    d.set = std::move(set);
    d.to = end;
    return Tween(d.id);
}
}  // namespace

// The float rides in x and the other components stay zero at both ends, so interpolating them has
// no effect.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeCustom([g = std::move(get)] { return glm::vec4(g(), 0, 0, 0); },
                      [s = std::move(set)](glm::vec4 v) { s(v.x); }, glm::vec4(end, 0, 0, 0),
                      duration);
}
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
         float duration) {
    return MakeCustom([g = std::move(get)] { return glm::vec4(g(), 0, 0); },
                      [s = std::move(set)](glm::vec4 v) { s(glm::vec2(v)); }, glm::vec4(end, 0, 0),
                      duration);
}
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
         float duration) {
    return MakeCustom([g = std::move(get)] { return glm::vec4(g(), 0); },
                      [s = std::move(set)](glm::vec4 v) { s(glm::vec3(v)); }, glm::vec4(end, 0),
                      duration);
}
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
         float duration) {
    return MakeCustom(std::move(get), std::move(set), end, duration);
}

Tween Float(Component& owner, float& value, float end, float duration) {
    TweenData& d = TweenSystem::Of(owner.world()).Create(kFloatRef, duration);
    // Keeps the address, not the value. Only the owner's handle is checked before use, so the
    // float must live at least as long as the owner, as a field of it does.
    d.floatRef = &value;
    d.to = glm::vec4(end, 0, 0, 0);
    d.targetComp = owner.handle();
    return Tween(d.id);
}

// Same packing as the float To, but the system comes from the owner's world and the tween is bound
// to the owner, so the callbacks are not used after it is destroyed.
Tween Fade(Component& owner, std::function<float()> get, std::function<void(float)> set,
           float endAlpha, float duration) {
    TweenData& d = TweenSystem::Of(owner.world()).Create(kCustom, duration);
    d.get = [g = std::move(get)] { return glm::vec4(g(), 0, 0, 0); };
    d.set = [s = std::move(set)](glm::vec4 v) { s(v.x); };
    d.to = glm::vec4(endAlpha, 0, 0, 0);
    d.targetComp = owner.handle();
    return Tween(d.id);
}

Tween Move(Transform& t, glm::vec3 end, float duration) {
    TweenData& d = MakeOn(t, kPosition, duration);
    d.to = glm::vec4(end, 0);
    return Tween(d.id);
}
Tween LocalMove(Transform& t, glm::vec3 end, float duration) {
    TweenData& d = MakeOn(t, kLocalPosition, duration);
    d.to = glm::vec4(end, 0);
    return Tween(d.id);
}
Tween MoveBy(Transform& t, glm::vec3 offset, float duration) {
    // The offset is stored as if it were the end; Startup adds the start position to it. A move by
    // 2 that starts at x = 1 ends at x = 3, even if the object was elsewhere when this was called.
    return Move(t, offset, duration).SetRelative();
}
Tween LocalMoveBy(Transform& t, glm::vec3 offset, float duration) {
    return LocalMove(t, offset, duration).SetRelative();
}
Tween Scale(Transform& t, glm::vec3 end, float duration) {
    TweenData& d = MakeOn(t, kLocalScale, duration);
    d.to = glm::vec4(end, 0);
    return Tween(d.id);
}
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, glm::vec3(end), duration);
}
Tween ScaleBy(Transform& t, glm::vec3 offset, float duration) {
    return Scale(t, offset, duration).SetRelative();
}
Tween Rotate(Transform& t, glm::vec3 endEuler, float duration, RotateMode mode) {
    TweenData& d = MakeOn(t, kRotation, duration);
    // Stays in Euler angles until the tween starts; Startup turns it into a quaternion for Fast,
    // while FastBeyond360 interpolates the angles as they are.
    d.to = glm::vec4(endEuler, 0);
    d.rotateMode = mode;
    return Tween(d.id);
}
Tween LocalRotate(Transform& t, glm::vec3 endEuler, float duration, RotateMode mode) {
    TweenData& d = MakeOn(t, kLocalRotation, duration);
    d.to = glm::vec4(endEuler, 0);
    d.rotateMode = mode;
    return Tween(d.id);
}
Tween LocalRotateBy(Transform& t, glm::vec3 byEuler, float duration) {
    TweenData& d = MakeOn(t, kLocalRotateBy, duration);
    d.to = glm::vec4(byEuler, 0);
    return Tween(d.id);
}
Tween Jump(Transform& t, glm::vec3 end, float height, int numJumps, float duration) {
    TweenData& d = MakeOn(t, kJump, duration);
    d.to = glm::vec4(end, 0);
    d.height = height;
    // With a count of zero or less Apply would add no arc at all, and the jump would become a
    // plain slide.
    d.count = std::max(1, numJumps);
    return Tween(d.id);
}

namespace {
// Punches leave d.to alone: their path is built from strength, vibrato and spread when the tween
// starts. Here spread is the elasticity, the share of each backward swing that is kept, so 0 only
// returns to the start between swings and 1 swings fully to the other side.
Tween MakePunch(Transform& t, int kind, glm::vec3 punch, float duration, int vibrato,
                float elasticity) {
    TweenData& d = MakeOn(t, kind, duration);
    d.ease = Ease::Linear;  // the swings carry their own curve
    d.strength = punch;
    d.vibrato = std::max(1, vibrato);
    d.spread = std::clamp(elasticity, 0.0f, 1.0f);
    return Tween(d.id);
}
Tween MakeShake(Transform& t, int kind, float duration, glm::vec3 strength, int vibrato,
                float randomness, bool fadeOut) {
    TweenData& d = MakeOn(t, kind, duration);
    // Equal steps of progress keep the jolts evenly spaced in time; another curve would crowd them
    // together at one end.
    d.ease = Ease::Linear;
    d.strength = strength;
    d.vibrato = std::max(1, vibrato);
    // Degrees here, not a factor. 0 makes each jolt the exact reverse of the last, and 180 allows
    // any direction. The lower bound also keeps the random range from -spread to spread in order.
    d.spread = std::clamp(randomness, 0.0f, 180.0f);
    d.fadeOut = fadeOut;
    return Tween(d.id);
}
}  // namespace

Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(t, kPunchPosition, punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(t, kPunchScale, punch, duration, vibrato, elasticity);
}
Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return MakeShake(t, kShakePosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    return MakeShake(t, kShakeScale, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    // One strength for all three axes. Each jolt is a unit direction times this, so its length,
    // not each axis, reaches the strength.
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// ---- by target

namespace {

// Matches a tween bound to the object itself or to one of its components, and a sequence that
// holds such a tween at any depth. A component that no longer resolves has no object to compare
// and is passed over. Tweens on child objects do not match, since handles are compared for
// equality.
bool HoldsObject(const TweenData& d, const Handle& obj) {
    if (d.targetObj == obj) return true;
    if (!d.targetComp.IsNull()) {
        const Component* c = detail::ResolveComponent(d.targetComp);
        if (c && c->gameObject().handle() == obj) return true;
    }
    for (const SeqItem& it : d.items)
        if (it.tween && HoldsObject(*it.tween, obj)) return true;
    return false;
}

// Narrower than the object test: the transform builders bind only the object, so a Move on the
// same object is not found through one of its components.
bool HoldsComponent(const TweenData& d, const Handle& comp) {
    if (d.targetComp == comp) return true;
    for (const SeqItem& it : d.items)
        if (it.tween && HoldsComponent(*it.tween, comp)) return true;
    return false;
}

// Acts on the current world's system only, even when the target belongs to another world, and
// returns 0 when there is none.
int OnMatching(const std::function<bool(const TweenData&)>& match,
               const std::function<void(TweenSystem&, TweenData&)>& action) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) return 0;
    return sys->ForEachMatching(match, [&](TweenData& d) { action(*sys, d); });
}

}  // namespace

int KillTweensOf(const GameObject& target, bool complete) {
    const Handle h = target.handle();
    // When a sequence matches, it is the sequence that gets killed, along with its items for other
    // targets.
    return OnMatching([&](const TweenData& d) { return HoldsObject(d, h); },
                      [&](TweenSystem& s, TweenData& d) { s.Kill(d, complete); });
}
int KillTweensOf(const Component& target, bool complete) {
    const Handle h = target.handle();
    return OnMatching([&](const TweenData& d) { return HoldsComponent(d, h); },
                      [&](TweenSystem& s, TweenData& d) { s.Kill(d, complete); });
}
int KillById(const std::string& id, bool complete) {
    // Compares the record's own id and does not look into sequence items, so an id given to a
    // tween inside a sequence does not select that sequence.
    return OnMatching([&](const TweenData& d) { return d.stringId == id; },
                      [&](TweenSystem& s, TweenData& d) { s.Kill(d, complete); });
}
int PauseTweensOf(const GameObject& target) {
    const Handle h = target.handle();
    // Only the flag changes, so the captured start values stay as they were for PlayTweensOf to
    // carry on from.
    return OnMatching([&](const TweenData& d) { return HoldsObject(d, h); },
                      [](TweenSystem&, TweenData& d) { d.paused = true; });
}
int PlayTweensOf(const GameObject& target) {
    const Handle h = target.handle();
    return OnMatching([&](const TweenData& d) { return HoldsObject(d, h); },
                      [](TweenSystem&, TweenData& d) { d.paused = false; });
}

}  // namespace engine::tween
