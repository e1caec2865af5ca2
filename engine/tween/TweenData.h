#pragma once
// Shared by the tween system's own source files, nobody else: a tween's state, how it starts
// and applies its values, and the runner that moves it along its timeline.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine::tween {

enum Kind : int {
    kCustom,
    kFloatRef,
    kPosition,
    kLocalPosition,
    kLocalScale,
    kRotation,
    kLocalRotation,
    kLocalRotateBy,
    kJump,
    kPunchPosition,
    kPunchScale,
    kShakePosition,
    kShakeScale,
    kSequence,
};

// Float sums of frame times land a hair short of a duration they should reach.
constexpr double kEndEpsilon = 1e-5;

enum class Step { Running, Finished, Lost };

// Runs a user callback; a throw is logged and the tween goes on.
void SafeRun(const std::function<void()>& fn, const char* what);

struct SeqItem {
    double at = 0.0;
    TweenData* tween = nullptr;
    std::function<void()> callback;
    bool fired = false;
};

struct TweenData {
    uint64_t id = 0;
    int kind = kCustom;
    Handle targetObj;
    Handle targetComp;
    std::string stringId;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool relative = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool dead = false;
    bool busy = false;
    bool completeRequested = false;
    TweenData* parent = nullptr;
    double elapsed = 0.0;  // including the delay

    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::vec3 last{0.0f};
    RotateMode rotateMode = RotateMode::Fast;
    float height = 0.0f;
    int count = 1;
    // punch and shake: settings until startup, then the keyframe offsets
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float spread = 90.0f;  // randomness (shake) or elasticity (punch)
    bool fadeOut = true;
    std::vector<glm::vec3> points;
    float* floatRef = nullptr;
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;

    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    std::vector<SeqItem> items;
    double lastJoinAt = 0.0;
    double lastPos = 0.0;
    int lastLoop = 0;
};

template <class T>
T* Root(T* d) {
    while (d->parent) d = d->parent;
    return d;
}

inline double FullDuration(const TweenData& d) {
    const int loops = d.loops < 0 ? 1 : d.loops;
    return d.delay + static_cast<double>(d.duration) * loops;
}

// False when the tween is bound to a target that no longer exists.
bool ResolveTargets(const TweenData& d, GameObject*& obj);
void Startup(TweenData& d, GameObject* obj, World& world);
void Apply(TweenData& d, GameObject* obj, float e);

struct Runner {
    World& world;

    // Puts d at time t past its delay. loops < 0 runs forever.
    Step Goto(TweenData& d, double t, int loops);
    bool SeqGoto(TweenData& s, double pos, int loop);
    // Moves a sequence's timeline from a to b: items touched in the order of travel.
    bool SeqMove(TweenData& s, double a, double b);
};

}  // namespace engine::tween
