#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() {
    for (auto& [id, e] : routines_)
        if (e.frame) e.frame.destroy();
}

void Scheduler::Push(uint64_t id, double due) {
    queue_.push(Due{due, id});
}

void Scheduler::Invoke(Component& owner, const std::string& name, float delaySec, float intervalSec,
                       std::function<void()> fn) {
    if (!fn) return;
    const uint64_t id = nextId_++;
    Call c;
    c.owner = owner.handle();
    c.name = name;
    c.due = time_.time + std::max(0.0f, delaySec);
    c.interval = intervalSec;
    c.scheduledFrame = time_.frameCount;
    c.fn = std::move(fn);
    const double due = c.due;
    calls_.emplace(id, std::move(c));
    OwnerCalls& mine = callsByOwner_[owner.handle().serial];
    mine.ids.push_back(id);
    ++mine.live;
    if (mine.ids.size() > 2 * mine.live + 16) Compact(owner.handle().serial);
    Push(id, due);
}

Scheduler::OwnerCalls* Scheduler::Compact(uint64_t ownerSerial) {
    auto it = callsByOwner_.find(ownerSerial);
    if (it == callsByOwner_.end()) return nullptr;
    auto& ids = it->second.ids;
    ids.erase(
        std::remove_if(ids.begin(), ids.end(), [&](uint64_t id) { return !calls_.count(id); }),
        ids.end());
    it->second.live = ids.size();
    if (ids.empty()) {
        callsByOwner_.erase(it);
        return nullptr;
    }
    return &it->second;
}

void Scheduler::ForgetOwnerCall(uint64_t ownerSerial, uint64_t) {
    auto it = callsByOwner_.find(ownerSerial);
    if (it == callsByOwner_.end()) return;
    if (it->second.live > 0) --it->second.live;
    if (it->second.live == 0) callsByOwner_.erase(it);
}

void Scheduler::CancelInvoke(const Component& owner, const std::string& name) {
    OwnerCalls* mine = Compact(owner.handle().serial);
    if (!mine) return;
    for (uint64_t id : mine->ids) {
        auto c = calls_.find(id);
        if (c != calls_.end() && c->second.name == name) calls_.erase(c);
    }
    Compact(owner.handle().serial);
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    auto it = callsByOwner_.find(owner.handle().serial);
    if (it == callsByOwner_.end()) return;
    for (uint64_t id : it->second.ids) calls_.erase(id);
    callsByOwner_.erase(it);
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
    auto it = callsByOwner_.find(owner.handle().serial);
    if (it == callsByOwner_.end()) return false;
    for (uint64_t id : it->second.ids) {
        auto c = calls_.find(id);
        if (c != calls_.end() && c->second.name == name) return true;
    }
    return false;
}

uint64_t Scheduler::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle frame = routine.Release();
    if (!frame) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        log::Error().error("Routine of {} not started: '{}' is inactive", owner.TypeName(),
                           owner.gameObject().name());
        frame.destroy();
        return 0;
    }
    const uint64_t id = nextId_++;
    RoutineEntry e;
    e.owner = owner.handle();
    e.object = owner.gameObject().handle();
    e.frame = frame;
    routines_.emplace(id, e);
    routinesByObject_[e.object.serial].push_back(id);
    Resume(id);  // runs up to its first wait, like any call
    return id;
}

void Scheduler::Forget(std::map<uint64_t, RoutineEntry>::iterator it) {
    auto of = routinesByObject_.find(it->second.object.serial);
    if (of != routinesByObject_.end()) std::erase(of->second, it->first);
    routines_.erase(it);
}

void Scheduler::Kill(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (id == running_) {
        it->second.stopped = true;  // its frame is on the stack: destroyed once it suspends
        return;
    }
    if (it->second.frame) it->second.frame.destroy();
    Forget(it);
}

void Scheduler::StopRoutine(uint64_t id) {
    Kill(id);
}

void Scheduler::KillAll(const GameObject& obj, const Handle* owner) {
    auto of = routinesByObject_.find(obj.handle().serial);
    if (of == routinesByObject_.end()) return;
    // Killing edits the list, and a destroyed frame may stop others on the way (that nested
    // stop finds the buffer taken and uses its own).
    std::vector<uint64_t> ids = std::move(stopping_);
    ids.clear();
    for (uint64_t id : of->second) {
        auto it = routines_.find(id);
        if (it != routines_.end() && (!owner || it->second.owner == *owner)) ids.push_back(id);
    }
    for (uint64_t id : ids) Kill(id);
    ids.clear();
    stopping_ = std::move(ids);
    if (obj.destroyRequested()) {
        of = routinesByObject_.find(obj.handle().serial);
        if (of != routinesByObject_.end() && of->second.empty()) routinesByObject_.erase(of);
    }
}

void Scheduler::StopRoutinesOf(const Component& owner) {
    const Handle h = owner.handle();
    KillAll(owner.gameObject(), &h);
}

void Scheduler::StopRoutinesOfObject(const GameObject& obj) {
    KillAll(obj, nullptr);
}

void Scheduler::Schedule(RoutineEntry& e) {
    auto& p = e.frame.promise();
    e.resumeFrame = time_.frameCount + 1;
    switch (p.wait) {
        case Routine::WaitKind::ScaledSeconds:
            e.resumeAt = time_.time + p.seconds;
            break;
        case Routine::WaitKind::UnscaledSeconds:
            e.resumeAt = time_.unscaledTime + p.seconds;
            break;
        default:
            e.resumeAt = 0.0;
            break;
    }
}

bool Scheduler::Resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return false;
    Routine::Handle frame = it->second.frame;
    const Handle owner = it->second.owner;
    running_ = id;
    frame.resume();
    running_ = 0;
    it = routines_.find(id);
    if (auto& error = frame.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        error = nullptr;
        Component* c = World::Current() ? World::Current()->ResolveComponent(owner) : nullptr;
        log::Error().error("Routine failed in {} on '{}': {}", c ? c->TypeName() : "?",
                           c ? c->gameObject().name() : "?", what);
    }
    if (frame.done() || it->second.stopped) {
        frame.destroy();
        Forget(it);
        return false;
    }
    Schedule(it->second);
    return true;
}

void Scheduler::Tick() {
    // A little slack, so a delay that is a sum of float frame times is not a frame late.
    const double now = time_.time + 1e-5;
    const int64_t frame = time_.frameCount;
    World* world = World::Current();

    std::vector<Due>& later = later_;
    later.clear();
    while (!queue_.empty() && queue_.top().due <= now) {
        const Due d = queue_.top();
        queue_.pop();
        auto it = calls_.find(d.id);
        if (it == calls_.end() || it->second.due != d.due) continue;  // cancelled
        Call& c = it->second;
        if (c.scheduledFrame >= frame) {  // never inside the frame that asked for it
            later.push_back(d);
            continue;
        }
        Component* comp = world ? world->ResolveComponent(c.owner) : nullptr;
        if (!comp) {
            ForgetOwnerCall(c.owner.serial, d.id);
            calls_.erase(it);
            continue;
        }
        const std::string name = c.name;
        if (c.interval < 0.0) {
            std::function<void()> fn = std::move(c.fn);
            ForgetOwnerCall(c.owner.serial, d.id);
            calls_.erase(it);
            world->SafeCall(*comp, name.c_str(), fn);
        } else {
            c.due = std::max(c.due + c.interval, time_.time);
            c.scheduledFrame = frame;
            later.push_back(Due{c.due, d.id});
            std::function<void()> fn = c.fn;  // the call may cancel itself
            world->SafeCall(*comp, name.c_str(), fn);
        }
    }
    for (const Due& d : later) queue_.push(d);

    std::vector<uint64_t>& due = due_;
    due.clear();
    for (auto& [id, e] : routines_) {
        if (e.stopped || frame < e.resumeFrame) continue;
        const auto& p = e.frame.promise();
        bool ready = true;
        if (p.wait == Routine::WaitKind::ScaledSeconds) ready = now >= e.resumeAt;
        if (p.wait == Routine::WaitKind::UnscaledSeconds)
            ready = time_.unscaledTime + 1e-5 >= e.resumeAt;
        if (ready) due.push_back(id);
    }
    for (uint64_t id : due) {
        auto it = routines_.find(id);
        if (it == routines_.end()) continue;
        auto& p = it->second.frame.promise();
        if (p.wait == Routine::WaitKind::Until && p.until) {
            bool ok = false;
            try {
                ok = p.until();
            } catch (...) {
                ok = true;  // a failing condition must not hold the routine forever
            }
            if (!ok) continue;
        }
        Resume(id);
    }
}

}  // namespace engine
