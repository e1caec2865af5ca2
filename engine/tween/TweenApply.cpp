/*
 * Holds the two halves of a running tween's work on its target. Startup captures the start value
 * and prepares what the kind needs, such as an absolute end or a list of offsets; Apply then
 * writes the value for an eased progress e. Startup has to come first, because Apply reads the
 * from, points and last that it fills. Transform kinds need the object that ResolveTargets finds,
 * as neither half checks for a null one.
 */
#include "engine/tween/TweenData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine::tween {

// False means a bound target is gone. A handle that was not set does not count as gone, so an
// unbound tween passes with obj null, as does one bound only to a component.
bool ResolveTargets(const TweenData& d, GameObject*& obj) {
    obj = nullptr;
    if (!d.targetComp.IsNull() && !detail::ResolveComponent(d.targetComp)) return false;
    if (!d.targetObj.IsNull()) {
        obj = detail::ResolveObject(d.targetObj);
        if (!obj) return false;
    }
    return true;
}

namespace {

// Draws points in a cube and keeps one inside the unit ball, so that the corners are not favoured.
// Very short vectors are refused before the division, and after 16 misses up is used.
glm::vec3 RandomUnit(Random& rng) {
    for (int i = 0; i < 16; ++i) {
        glm::vec3 v(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        const float len = glm::length(v);
        if (len > 0.1f && len <= 1.0f) return v / len;
    }
    return glm::vec3(0.0f, 1.0f, 0.0f);
}

// 10 per second over 0.5 s gives 5 keyframes. At least 2 are needed, one swing and the closing
// zero, and the decay divides by n - 1.
int KeyframeCount(const TweenData& d) {
    return std::max(2, static_cast<int>(static_cast<float>(d.vibrato) * d.duration));
}

void MakePunchPoints(TweenData& d) {
    const int n = KeyframeCount(d);
    d.points.assign(static_cast<size_t>(n), glm::vec3(0.0f));
    // The last point stays zero, which brings the target back to its start. With 5 points and
    // elasticity 1 the factors are 1, -0.75, 0.5, -0.25, 0.
    for (int i = 0; i + 1 < n; ++i) {
        const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        const float sign = (i % 2 == 0) ? 1.0f : -d.spread;
        d.points[static_cast<size_t>(i)] = d.strength * decay * sign;
    }
}

void MakeShakePoints(TweenData& d, Random& rng) {
    const int n = KeyframeCount(d);
    d.points.assign(static_cast<size_t>(n), glm::vec3(0.0f));
    glm::vec3 dir = RandomUnit(rng);
    for (int i = 0; i + 1 < n; ++i) {
        if (i > 0) {
            const float angle = glm::radians(rng.Range(-d.spread, d.spread));
            // Reverses the last direction, then tilts it by at most spread degrees about a random
            // axis; here spread is an angle, while for punches it is a factor.
            dir = glm::normalize(glm::angleAxis(angle, RandomUnit(rng)) * -dir);
        }
        const float decay =
            d.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        d.points[static_cast<size_t>(i)] = dir * d.strength * decay;
    }
}

// Spaces the points evenly over the progress, with an implied zero before the first. For 5 points,
// e = 0.3 gives s = 1.5, halfway from points[0] to points[1]; e = 1 gives index 4 with frac 1,
// exactly the last point.
glm::vec3 PathAt(const std::vector<glm::vec3>& points, float e) {
    if (points.empty()) return glm::vec3(0.0f);
    const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(points.size());
    const size_t i = std::min(static_cast<size_t>(s), points.size() - 1);
    const float frac = std::min(1.0f, s - static_cast<float>(i));
    const glm::vec3 prev = i == 0 ? glm::vec3(0.0f) : points[i - 1];
    return glm::mix(prev, points[i], frac);
}

glm::vec4 Pack(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
// The glm constructor takes w first, while the packed vector keeps it last.
glm::quat Unpack(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

}  // namespace

void Startup(TweenData& d, GameObject* obj, World& world) {
    Transform* t = obj ? &obj->transform() : nullptr;
    switch (d.kind) {
        case kCustom:
            d.from = d.get();
            break;
        case kFloatRef:
            d.from = glm::vec4(*d.floatRef, 0, 0, 0);
            break;
        case kPosition:
        case kJump:
            d.from = glm::vec4(t->position(), 0.0f);
            break;
        case kLocalPosition:
            d.from = glm::vec4(t->localPosition(), 0.0f);
            break;
        case kLocalScale:
            d.from = glm::vec4(t->localScale(), 0.0f);
            break;
        case kRotation:
        case kLocalRotation: {
            const glm::quat q = d.kind == kRotation ? t->rotation() : t->localRotation();
            if (d.rotateMode == RotateMode::Fast) {
                d.from = Pack(q);
                // Replaces the Euler angles in d.to with a quaternion, so running this twice on a
                // tween would misread the end. A relative turn is applied on top of the captured
                // rotation.
                d.to =
                    Pack(EulerToQuat(glm::vec3(d.to)) * (d.relative ? q : glm::quat(1, 0, 0, 0)));
                // Leaves before the relative step at the end, which would add the two quaternions
                // component by component.
                return;
            }
            d.from = glm::vec4(QuatToEuler(q), 0.0f);
            break;
        }
        case kLocalRotateBy:
            d.last = glm::vec3(0.0f);
            return;
        case kPunchPosition:
        case kShakePosition:
            d.from = glm::vec4(t->localPosition(), 0.0f);
            break;
        case kPunchScale:
        case kShakeScale:
            d.from = glm::vec4(t->localScale(), 0.0f);
            break;
        case kSequence:
            return;
    }
    if (d.kind == kPunchPosition || d.kind == kPunchScale) {
        MakePunchPoints(d);
        return;
    }
    if (d.kind == kShakePosition || d.kind == kShakeScale) {
        MakeShakePoints(d, world.random());
        return;
    }
    // Makes the end absolute once: a start of 1 with an offset of 0.5 ends at 1.5.
    if (d.relative) d.to += d.from;
}

void Apply(TweenData& d, GameObject* obj, float e) {
    Transform* t = obj ? &obj->transform() : nullptr;
    // Not clamped, so overshooting curves go past the end: from 10 to 20 with e = 1.1 gives 21.
    const glm::vec4 v = d.from + (d.to - d.from) * e;
    switch (d.kind) {
        case kCustom:
            d.set(v);
            break;
        case kFloatRef:
            *d.floatRef = v.x;
            break;
        case kPosition:
            t->SetPosition(glm::vec3(v));
            break;
        case kLocalPosition:
            t->SetLocalPosition(glm::vec3(v));
            break;
        case kLocalScale:
            t->SetLocalScale(glm::vec3(v));
            break;
        case kRotation:
        case kLocalRotation: {
            if (d.rotateMode == RotateMode::Fast) {
                const glm::quat q = glm::slerp(Unpack(d.from), Unpack(d.to), e);
                d.kind == kRotation ? t->SetRotation(q) : t->SetLocalRotation(q);
            } else {
                d.kind == kRotation ? t->SetEulerAngles(glm::vec3(v))
                                    : t->SetLocalEulerAngles(glm::vec3(v));
            }
            break;
        }
        case kLocalRotateBy: {
            const glm::vec3 now = glm::vec3(d.to) * e;
            // Adds just the turn since the last call, so other rotations made in between survive.
            // For 90 degrees, going from e = 0.5 to 0.6 adds 9.
            t->SetLocalRotation(t->localRotation() * EulerToQuat(now - d.last));
            d.last = now;
            break;
        }
        case kJump: {
            glm::vec3 p(v);
            const float s = e * static_cast<float>(d.count);
            // Each hop is a parabola peaking at height when f = 0.5; with 2 hops that is e = 0.25
            // and 0.75. Outside the range no arc is added, so an overshooting ease does not start
            // another hop.
            if (s > 0.0f && s < static_cast<float>(d.count)) {
                const float f = s - std::floor(s);
                p.y += 4.0f * d.height * f * (1.0f - f);
            }
            t->SetPosition(p);
            break;
        }
        case kPunchPosition:
        case kShakePosition:
            t->SetLocalPosition(glm::vec3(d.from) + PathAt(d.points, e));
            break;
        case kPunchScale:
        case kShakeScale:
            t->SetLocalScale(glm::vec3(d.from) + PathAt(d.points, e));
            break;
        default:
            break;
    }
}

}  // namespace engine::tween
