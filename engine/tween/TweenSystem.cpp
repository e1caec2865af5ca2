/*
 * Owns the tweens and runs them once per frame. Create takes a recycled node and lists it as a
 * root; AfterUpdate advances the roots through Runner, then Compact removes the dead ones and
 * returns their nodes to the pool. Ending a tween only marks it dead: its data stays until
 * Compact, so pointers held by a walk remain valid. Nested tweens leave the root list and are run
 * and freed by their sequence.
 */
#include "engine/tween/TweenData.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {

// One counter serves all worlds, so a handle can't match another world's tween; 0 is left free for
// GrowFree's temporary key.
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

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
    const uint64_t id = NextId();
    if (freeNodes_.empty()) GrowFree();
    Node node = std::move(freeNodes_.back());
    freeNodes_.pop_back();
    // The key can be changed only while the node is outside the map; the data sits in its own heap
    // block, so d stays valid after the insert.
    node.key() = id;
    TweenData* d = node.mapped().get();
    all_.insert(std::move(node));
    d->id = id;
    d->kind = kind;
    d->duration = std::max(0.0f, duration);
    // A sequence's eased value is its position in time, so it starts linear whatever the default
    // is.
    d->ease = kind == kSequence ? Ease::Linear : defaultEase_;
    roots_.push_back(d);
    return *d;
}

void TweenSystem::GrowFree() {
    // Half as many again as there are (eight at first), so a moment a little busier than the
    // busiest yet finds its tweens ready.
    const size_t n = std::max<size_t>(8, all_.size() / 2);
    all_.reserve(all_.size() + freeNodes_.size() + n);
    freeNodes_.reserve(freeNodes_.size() + n);
    const size_t most = all_.size() + freeNodes_.size() + n;
    roots_.reserve(most);
    gone_.reserve(most);
    for (size_t i = 0; i < n; ++i) {
        // Key 0 is free again after each extract, so every emplace makes a new entry.
        auto made = all_.emplace(0, std::make_unique<TweenData>()).first;
        freeNodes_.push_back(all_.extract(made));
    }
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
    // Killing a nested tween ends the whole sequence around it.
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
        // An endless tween completes at the end of its current loop: 5 s into 2 s loops gives 3
        // loops, so it is put at 6 s.
        loops = d.duration > 0.0f ? static_cast<int>(std::floor(t / d.duration)) + 1 : 1;
    }
    d.busy = true;
    const Step r = run.Goto(d, static_cast<double>(d.duration) * loops, loops);
    d.busy = false;
    if (d.dead) return;
    // Marked before the callback, so a kill from inside it returns at once.
    d.dead = true;
    if (r == Step::Lost) return;
    d.completed = true;
    SafeRun(d.onComplete, "completion callback");
}

void TweenSystem::KillAll(bool complete) {
    // A copy is walked because completion callbacks may create tweens and grow roots_; those new
    // ones are left running.
    std::vector<TweenData*> roots = TakeWalk();
    for (TweenData* d : roots)
        if (!d->dead && !d->parent) Kill(*d, complete);
    GiveWalk(std::move(roots));
}

int TweenSystem::ForEachMatching(const std::function<bool(const TweenData&)>& match,
                                 const std::function<void(TweenData&)>& action) {
    std::vector<TweenData*> roots = TakeWalk();
    int n = 0;
    for (TweenData* d : roots) {
        if (d->dead || d->parent || !match(*d)) continue;
        action(*d);
        ++n;
    }
    GiveWalk(std::move(roots));
    return n;
}

std::vector<TweenData*> TweenSystem::TakeWalk() {
    // A callback of the walk may start another: that one finds the buffer taken and makes
    // its own.
    std::vector<TweenData*> roots = std::move(walk_);
    roots.assign(roots_.begin(), roots_.end());
    return roots;
}

void TweenSystem::GiveWalk(std::vector<TweenData*> roots) {
    roots.clear();
    walk_ = std::move(roots);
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
    // A completing kill was asked for during the step; with busy off again, it can now jump to the
    // end.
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
        // Read by index each time, since a callback that creates tweens may reallocate roots_.
        TweenData* d = roots_[i];
        if (d->dead || d->parent || d->paused) continue;
        const double dt = d->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        // With time stopped, a tween that hasn't started still gets a step, so one without a delay
        // takes up its first values.
        if (dt <= 0.0 && d->started) continue;
        Advance(*d, dt);
    }
    Compact();
}

void TweenSystem::Erase(TweenData& d) {
    // Children go first, while the item list still names them.
    for (SeqItem& it : d.items)
        if (it.tween) Erase(*it.tween);
    Node node = all_.extract(d.id);
    if (node.empty()) return;
    // Back to a fresh tween, keeping the room of its lists for the next one.
    TweenData& data = *node.mapped();
    std::vector<glm::vec3> points = std::move(data.points);
    std::vector<SeqItem> items = std::move(data.items);
    std::string stringId = std::move(data.stringId);
    // The lists were moved out beforehand because this assignment would drop their memory.
    data = TweenData{};
    points.clear();
    items.clear();
    stringId.clear();
    data.points = std::move(points);
    data.items = std::move(items);
    data.stringId = std::move(stringId);
    freeNodes_.push_back(std::move(node));
}

void TweenSystem::Compact() {
    // Erasing a sequence frees its tweens, which may still sit later in the list: sort first.
    std::vector<TweenData*>& gone = gone_;
    gone.clear();
    size_t out = 0;
    for (TweenData* d : roots_) {
        if (d->parent) continue;  // run by its sequence from now on
        if (d->dead) {
            gone.push_back(d);
            continue;
        }
        // Kept tweens slide down in place, so creation order holds.
        roots_[out++] = d;
    }
    roots_.resize(out);
    for (TweenData* d : gone) Erase(*d);
}

}  // namespace engine::tween
