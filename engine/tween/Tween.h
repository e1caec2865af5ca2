#pragma once
// Tweens: values driven from a start to an end over time with an easing curve, on the world's
// frame clock (scaled time unless told otherwise). A tween captures its start values when it
// first runs (after its delay), so tweens queued in a sequence start from where the previous
// one left the target. A tween bound to a target object or component stops silently, without
// touching anything, once that target is destroyed.
//
// `Tween` and `Sequence` are handles: copies refer to the same tween, and every call on a handle
// whose tween has ended (or never existed) does nothing.
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Component;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace engine::tween {

enum class LoopType { Restart, Yoyo };
// Fast: the shortest way to the end rotation. FastBeyond360: the Euler angles themselves are
// interpolated, so an end 720 degrees away turns twice.
enum class RotateMode { Fast, FastBeyond360 };

class Tween {
  public:
    Tween() = default;
    explicit Tween(uint64_t id) : id_(id) {}

    uint64_t id() const { return id_; }
    // Exists and has not ended or been killed.
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    float Duration() const;  // one loop, without the delay
    float Elapsed() const;   // since the delay ended

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so a time scale of 0 does not stop it.
    Tween& SetUpdate(bool unscaledTime);
    // The end value becomes an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetTarget(const GameObject& target);
    Tween& SetTarget(const Component& target);
    Tween& SetId(std::string id);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // Without complete: stops where it is and calls nothing. With complete: jumps to the end,
    // applies the end values and calls the completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    explicit operator bool() const { return IsActive(); }

  protected:
    uint64_t id_ = 0;
};

// Tweens and callbacks laid out on one timeline. Tweens put into a sequence are run by it and
// no longer on their own.
class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : Tween(id) {}

    Sequence& Append(Tween t);                // after everything so far
    Sequence& Join(Tween t);                  // at the start of the last appended item
    Sequence& Insert(float atSec, Tween t);   // at a given time
    Sequence& AppendInterval(float seconds);  // a pause at the end
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSec, std::function<void()> fn);
};

// Creation, on the current world's tween system (World::Current()).
Sequence MakeSequence();
// Generic tweens of any value reached through a getter and a setter.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
         float duration);
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
         float duration);
Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
         float duration);
// A float field of a component (a speed multiplier): stops when the owner is destroyed.
Tween Float(Component& owner, float& value, float end, float duration);
// An alpha (or any float) of a widget; the owner is the tween's target.
Tween Fade(Component& owner, std::function<float()> get, std::function<void(float)> set,
           float endAlpha, float duration);

// Transform tweens; the transform's object is the target.
Tween Move(Transform& t, glm::vec3 end, float duration);
Tween LocalMove(Transform& t, glm::vec3 end, float duration);
Tween MoveBy(Transform& t, glm::vec3 offset, float duration);
Tween LocalMoveBy(Transform& t, glm::vec3 offset, float duration);
Tween Scale(Transform& t, glm::vec3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween ScaleBy(Transform& t, glm::vec3 offset, float duration);
Tween Rotate(Transform& t, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, glm::vec3 endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
// Turns the local rotation further by the Euler angles; turns running together add up.
Tween LocalRotateBy(Transform& t, glm::vec3 byEuler, float duration);
// Hops to end (world position) with numJumps hops of the given height.
Tween Jump(Transform& t, glm::vec3 end, float height, int numJumps, float duration);
// Swings away from the start by punch and back, vibrato times per second, each swing back
// elasticity (0..1) times as far; ends where it started.
Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
// Random jolts (from the world's Random) up to strength, vibrato per second, each direction at
// most randomness degrees off the reverse of the last; ends where it started.
Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);

// Every tween bound to the target (and every sequence holding one); returns how many.
int KillTweensOf(const GameObject& target, bool complete = false);
int KillTweensOf(const Component& target, bool complete = false);
int KillById(const std::string& id, bool complete = false);
int PauseTweensOf(const GameObject& target);
int PlayTweensOf(const GameObject& target);

}  // namespace engine::tween
