#include "engine/tween/TweenSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween {

namespace {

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

uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}

void SafeRun(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        log::Error().error("tween {} failed: {}", what, e.what());
    } catch (...) {
        log::Error().error("tween {} failed: unknown exception", what);
    }
}

}  // namespace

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

namespace {

template <class T>
T* Root(T* d) {
    while (d->parent) d = d->parent;
    return d;
}

double FullDuration(const TweenData& d) {
    const int loops = d.loops < 0 ? 1 : d.loops;
    return d.delay + static_cast<double>(d.duration) * loops;
}

// False when the tween is bound to a target that no longer exists.
bool ResolveTargets(const TweenData& d, GameObject*& obj) {
    obj = nullptr;
    if (!d.targetComp.IsNull() && !detail::ResolveComponent(d.targetComp)) return false;
    if (!d.targetObj.IsNull()) {
        obj = detail::ResolveObject(d.targetObj);
        if (!obj) return false;
    }
    return true;
}

glm::vec3 RandomUnit(Random& rng) {
    for (int i = 0; i < 16; ++i) {
        glm::vec3 v(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        const float len = glm::length(v);
        if (len > 0.1f && len <= 1.0f) return v / len;
    }
    return glm::vec3(0.0f, 1.0f, 0.0f);
}

int KeyframeCount(const TweenData& d) {
    return std::max(2, static_cast<int>(static_cast<float>(d.vibrato) * d.duration));
}

void MakePunchPoints(TweenData& d) {
    const int n = KeyframeCount(d);
    d.points.assign(static_cast<size_t>(n), glm::vec3(0.0f));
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
            dir = glm::normalize(glm::angleAxis(angle, RandomUnit(rng)) * -dir);
        }
        const float decay =
            d.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        d.points[static_cast<size_t>(i)] = dir * d.strength * decay;
    }
}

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
glm::quat Unpack(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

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
                d.to =
                    Pack(EulerToQuat(glm::vec3(d.to)) * (d.relative ? q : glm::quat(1, 0, 0, 0)));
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
    if (d.relative) d.to += d.from;
}

void Apply(TweenData& d, GameObject* obj, float e) {
    Transform* t = obj ? &obj->transform() : nullptr;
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
            t->SetLocalRotation(t->localRotation() * EulerToQuat(now - d.last));
            d.last = now;
            break;
        }
        case kJump: {
            glm::vec3 p(v);
            const float s = e * static_cast<float>(d.count);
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

}  // namespace

// ---- time

namespace {

struct Runner {
    World& world;

    // Puts d at time t past its delay. loops < 0 runs forever.
    Step Goto(TweenData& d, double t, int loops) {
        GameObject* obj = nullptr;
        if (!ResolveTargets(d, obj)) return Step::Lost;
        if (!d.started) {
            Startup(d, obj, world);
            d.started = true;
        }
        bool finished = false;
        int loop = 0;
        double raw = 1.0;
        if (d.duration <= 0.0f) {
            finished = true;
            loop = std::max(0, loops - 1);
        } else if (loops >= 0 && t >= static_cast<double>(d.duration) * loops - kEndEpsilon) {
            finished = true;
            loop = loops - 1;
        } else {
            loop = static_cast<int>(std::floor(t / d.duration));
            raw = (t - static_cast<double>(loop) * d.duration) / d.duration;
        }
        if (d.loopType == LoopType::Yoyo && loop % 2 == 1) raw = 1.0 - raw;
        const float e = Evaluate(d.ease, static_cast<float>(raw));
        if (d.kind == kSequence) {
            if (!SeqGoto(d, static_cast<double>(e) * d.duration, loop)) return Step::Lost;
        } else {
            Apply(d, obj, e);
        }
        return finished ? Step::Finished : Step::Running;
    }

    bool SeqGoto(TweenData& s, double pos, int loop) {
        if (loop != s.lastLoop) {
            const bool yoyo = s.loopType == LoopType::Yoyo;
            const bool wasBack = yoyo && s.lastLoop % 2 == 1;
            if (!SeqMove(s, s.lastPos, wasBack ? 0.0 : s.duration)) return false;
            if (!yoyo && !SeqMove(s, s.duration, 0.0)) return false;
            for (SeqItem& it : s.items) {
                it.fired = false;
                if (it.tween) it.tween->completed = false;
            }
            s.lastPos = (yoyo && loop % 2 == 1) ? s.duration : 0.0;
            s.lastLoop = loop;
        }
        const bool ok = SeqMove(s, s.lastPos, pos);
        s.lastPos = pos;
        return ok;
    }

    // Moves a sequence's timeline from a to b: items touched in the order of travel.
    bool SeqMove(TweenData& s, double a, double b) {
        const bool forward = b >= a;
        const size_t n = s.items.size();
        for (size_t k = 0; k < n; ++k) {
            if (s.dead || Root(&s)->dead) return true;
            SeqItem& it = s.items[forward ? k : n - 1 - k];
            if (it.callback) {
                if (forward && !it.fired && it.at <= b) {
                    it.fired = true;
                    const auto fn = it.callback;  // the callback may change the sequence
                    SafeRun(fn, "sequence callback");
                }
                continue;
            }
            TweenData& c = *it.tween;
            const double end = it.at + FullDuration(c);
            if (forward) {
                if (it.at > b) continue;
                if (c.completed && end <= a) continue;
            } else {
                if (!c.started || it.at > a || end < b) continue;
            }
            const double local = std::clamp(b - it.at, 0.0, end - it.at) - c.delay;
            if (local < 0.0 && !c.started) continue;
            const Step r = Goto(c, std::max(0.0, local), c.loops < 0 ? 1 : c.loops);
            if (r == Step::Lost) return false;
            SafeRun(c.onUpdate, "update callback");
            if (forward && r == Step::Finished && !c.completed) {
                c.completed = true;
                SafeRun(c.onComplete, "completion callback");
            }
        }
        return true;
    }
};

}  // namespace

// ---- system

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* sys = world.GetSystem<TweenSystem>()) return *sys;
    return world.AddSystem<TweenSystem>(world);
}

TweenSystem* TweenSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

TweenData& TweenSystem::Create(int kind, float duration) {
    auto d = std::make_unique<TweenData>();
    d->id = NextId();
    d->kind = kind;
    d->duration = std::max(0.0f, duration);
    d->ease = kind == kSequence ? Ease::Linear : defaultEase_;
    TweenData& ref = *d;
    roots_.push_back(&ref);
    all_.emplace(ref.id, std::move(d));
    return ref;
}

TweenData* TweenSystem::Find(uint64_t id) const {
    auto it = all_.find(id);
    return it == all_.end() || it->second->dead ? nullptr : it->second.get();
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const TweenData* d : roots_)
        if (!d->dead && !d->parent) ++n;
    return n;
}

void TweenSystem::SetNested(TweenData& child, TweenData& parent) {
    child.parent = &parent;
}

void TweenSystem::Kill(TweenData& target, bool complete) {
    TweenData& d = *Root(&target);
    if (d.dead) return;
    if (!complete) {
        d.dead = true;
        return;
    }
    if (d.busy) {  // inside its own callback: finish once the current step is done
        d.completeRequested = true;
        return;
    }
    Runner run{world_};
    int loops = d.loops;
    if (loops < 0) {
        const double t = std::max(0.0, d.elapsed - d.delay);
        loops = d.duration > 0.0f ? static_cast<int>(std::floor(t / d.duration)) + 1 : 1;
    }
    d.busy = true;
    const Step r = run.Goto(d, static_cast<double>(d.duration) * loops, loops);
    d.busy = false;
    if (d.dead) return;
    d.dead = true;
    if (r == Step::Lost) return;
    d.completed = true;
    SafeRun(d.onComplete, "completion callback");
}

void TweenSystem::KillAll(bool complete) {
    const std::vector<TweenData*> roots = roots_;
    for (TweenData* d : roots)
        if (!d->dead && !d->parent) Kill(*d, complete);
}

int TweenSystem::ForEachMatching(const std::function<bool(const TweenData&)>& match,
                                 const std::function<void(TweenData&)>& action) {
    const std::vector<TweenData*> roots = roots_;
    int n = 0;
    for (TweenData* d : roots) {
        if (d->dead || d->parent || !match(*d)) continue;
        action(*d);
        ++n;
    }
    return n;
}

void TweenSystem::Advance(TweenData& d, double dt) {
    d.elapsed += dt;
    if (d.elapsed < d.delay) return;
    Runner run{world_};
    d.busy = true;
    const Step r = run.Goto(d, d.elapsed - d.delay, d.loops);
    d.busy = false;
    if (d.dead) return;
    if (r == Step::Lost) {
        d.dead = true;
        return;
    }
    SafeRun(d.onUpdate, "update callback");
    if (d.dead) return;
    if (d.completeRequested) {
        Kill(d, true);
        return;
    }
    if (r == Step::Finished) {
        d.completed = true;
        d.dead = true;
        SafeRun(d.onComplete, "completion callback");
    }
}

void TweenSystem::AfterUpdate() {
    const Time& time = world_.time();
    // Tweens made by callbacks during this pass start next frame.
    const size_t n = roots_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData* d = roots_[i];
        if (d->dead || d->parent || d->paused) continue;
        const double dt = d->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (dt <= 0.0 && d->started) continue;
        Advance(*d, dt);
    }
    Compact();
}

void TweenSystem::Erase(TweenData& d) {
    for (SeqItem& it : d.items)
        if (it.tween) Erase(*it.tween);
    all_.erase(d.id);
}

void TweenSystem::Compact() {
    // Erasing a sequence frees its tweens, which may still sit later in the list: sort first.
    std::vector<TweenData*> gone;
    size_t out = 0;
    for (TweenData* d : roots_) {
        if (d->parent) continue;  // run by its sequence from now on
        if (d->dead) {
            gone.push_back(d);
            continue;
        }
        roots_[out++] = d;
    }
    roots_.resize(out);
    for (TweenData* d : gone) Erase(*d);
}

// ---- handles

namespace {

TweenData* Live(uint64_t id) {
    TweenSystem* sys = TweenSystem::Current();
    return sys && id ? sys->Find(id) : nullptr;
}

TweenSystem* SystemOrLog(const char* what) {
    World* w = World::Current();
    if (!w) {
        log::Error().error("tween: {} without a current world", what);
        return nullptr;
    }
    return &TweenSystem::Of(*w);
}

TweenData& MakeOn(Transform& t, int kind, float duration) {
    TweenData& d = TweenSystem::Of(t.gameObject().world()).Create(kind, duration);
    d.targetObj = t.gameObject().handle();
    return d;
}

}  // namespace

bool Tween::IsActive() const {
    return Live(id_) != nullptr;
}
bool Tween::IsPlaying() const {
    const TweenData* d = Live(id_);
    return d && !Root(d)->paused;
}
float Tween::Duration() const {
    const TweenData* d = Live(id_);
    return d ? d->duration : 0.0f;
}
float Tween::Elapsed() const {
    const TweenData* d = Live(id_);
    return d ? static_cast<float>(std::max(0.0, d->elapsed - d->delay)) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* d = Live(id_)) d->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (TweenData* d = Live(id_)) d->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenData* d = Live(id_)) {
        d->loops = count < 0 ? -1 : std::max(1, count);
        d->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenData* d = Live(id_)) d->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (TweenData* d = Live(id_)) d->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(const GameObject& target) {
    if (TweenData* d = Live(id_)) d->targetObj = target.handle();
    return *this;
}
Tween& Tween::SetTarget(const Component& target) {
    if (TweenData* d = Live(id_)) d->targetComp = target.handle();
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (TweenData* d = Live(id_)) d->stringId = std::move(id);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenData* d = Live(id_)) d->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenData* d = Live(id_)) d->onUpdate = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) {
    if (TweenData* d = Live(id_)) TweenSystem::Current()->Kill(*d, complete);
}
void Tween::Pause() {
    if (TweenData* d = Live(id_)) Root(d)->paused = true;
}
void Tween::Play() {
    if (TweenData* d = Live(id_)) Root(d)->paused = false;
}

// ---- sequences

namespace {

TweenData* SeqData(uint64_t id) {
    TweenData* d = Live(id);
    return d && d->kind == kSequence ? d : nullptr;
}

// A tween can join one sequence, before it has run on its own.
TweenData* Adoptable(TweenData& seq, Tween t) {
    TweenData* c = Live(t.id());
    if (!c) return nullptr;
    if (c->parent || c->started || c->elapsed > 0.0 || c == &seq || Root(&seq) == c) {
        log::Error().error("tween {}: cannot join a sequence after it ran or joined another",
                           t.id());
        return nullptr;
    }
    return c;
}

void AddItem(TweenData& seq, SeqItem item) {
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                                [](double at, const SeqItem& it) { return at < it.at; });
    const double end = item.at + (item.tween ? FullDuration(*item.tween) : 0.0);
    seq.duration = std::max(seq.duration, static_cast<float>(end));
    seq.items.insert(pos, std::move(item));
}

Sequence& Place(Sequence& s, double at, Tween t, bool join) {
    TweenData* seq = SeqData(s.id());
    if (!seq) return s;
    TweenData* c = Adoptable(*seq, t);
    if (!c) return s;
    TweenSystem::Current()->SetNested(*c, *seq);
    if (!join) seq->lastJoinAt = at;
    AddItem(*seq, SeqItem{at, c, {}, false});
    return s;
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
    TweenData* seq = SeqData(id_);
    return seq ? Place(*this, seq->duration, t, false) : *this;
}
Sequence& Sequence::Join(Tween t) {
    TweenData* seq = SeqData(id_);
    return seq ? Place(*this, seq->lastJoinAt, t, true) : *this;
}
Sequence& Sequence::Insert(float atSec, Tween t) {
    return Place(*this, std::max(0.0f, atSec), t, false);
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenData* seq = SeqData(id_)) seq->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenData* seq = SeqData(id_))
        AddItem(*seq, SeqItem{seq->duration, nullptr, std::move(fn)});
    return *this;
}
Sequence& Sequence::InsertCallback(float atSec, std::function<void()> fn) {
    if (TweenData* seq = SeqData(id_))
        AddItem(*seq, SeqItem{std::max(0.0f, atSec), nullptr, std::move(fn)});
    return *this;
}

// ---- builders

Sequence MakeSequence() {
    TweenSystem* sys = SystemOrLog("sequence");
    return sys ? Sequence(sys->Create(kSequence, 0.0f).id) : Sequence();
}

namespace {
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
    d.floatRef = &value;
    d.to = glm::vec4(end, 0, 0, 0);
    d.targetComp = owner.handle();
    return Tween(d.id);
}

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
    d.count = std::max(1, numJumps);
    return Tween(d.id);
}

namespace {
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
    d.ease = Ease::Linear;
    d.strength = strength;
    d.vibrato = std::max(1, vibrato);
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
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// ---- by target

namespace {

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

bool HoldsComponent(const TweenData& d, const Handle& comp) {
    if (d.targetComp == comp) return true;
    for (const SeqItem& it : d.items)
        if (it.tween && HoldsComponent(*it.tween, comp)) return true;
    return false;
}

int OnMatching(const std::function<bool(const TweenData&)>& match,
               const std::function<void(TweenSystem&, TweenData&)>& action) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) return 0;
    return sys->ForEachMatching(match, [&](TweenData& d) { action(*sys, d); });
}

}  // namespace

int KillTweensOf(const GameObject& target, bool complete) {
    const Handle h = target.handle();
    return OnMatching([&](const TweenData& d) { return HoldsObject(d, h); },
                      [&](TweenSystem& s, TweenData& d) { s.Kill(d, complete); });
}
int KillTweensOf(const Component& target, bool complete) {
    const Handle h = target.handle();
    return OnMatching([&](const TweenData& d) { return HoldsComponent(d, h); },
                      [&](TweenSystem& s, TweenData& d) { s.Kill(d, complete); });
}
int KillById(const std::string& id, bool complete) {
    return OnMatching([&](const TweenData& d) { return d.stringId == id; },
                      [&](TweenSystem& s, TweenData& d) { s.Kill(d, complete); });
}
int PauseTweensOf(const GameObject& target) {
    const Handle h = target.handle();
    return OnMatching([&](const TweenData& d) { return HoldsObject(d, h); },
                      [](TweenSystem&, TweenData& d) { d.paused = true; });
}
int PlayTweensOf(const GameObject& target) {
    const Handle h = target.handle();
    return OnMatching([&](const TweenData& d) { return HoldsObject(d, h); },
                      [](TweenSystem&, TweenData& d) { d.paused = false; });
}

}  // namespace engine::tween
