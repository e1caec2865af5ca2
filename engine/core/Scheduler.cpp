#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {

// Room reserved in each call slot's name: a slot serves calls of any name in turn.
constexpr size_t kNameRoom = 40;

template <class T>
void PushHeap(std::vector<T>& heap, const T& item) {
    heap.push_back(item);
    std::push_heap(heap.begin(), heap.end(), std::greater<T>{});
}

template <class T>
T PopHeap(std::vector<T>& heap) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<T>{});
    const T top = heap.back();
    heap.pop_back();
    return top;
}

}  // namespace

Scheduler::~Scheduler() {
    // By index: a frame's locals may start or stop routines while it goes.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.id) continue;
        const Routine::Handle frame = e.frame;
        e.id = 0;
        e.frame = {};
        if (frame) frame.destroy();
    }
}

// ------------------------------------------------------------------------------ calls

void Scheduler::Invoke(Component& owner, std::string_view name, float delaySec, float intervalSec,
                       std::function<void()> fn) {
    if (!fn) return;
    if (freeCalls_.empty()) GrowCalls();
    const uint32_t slot = freeCalls_.back();
    freeCalls_.pop_back();
    Call& c = calls_[slot];
    c.id = nextCallId_++;
    c.owner = owner.handle();
    c.name.assign(name);  // keeps the slot's room
    c.due = time_.time + std::max(0.0f, delaySec);
    c.interval = intervalSec;
    c.scheduledFrame = time_.frameCount;
    c.fn = std::move(fn);
    ++liveCalls_;
    Append(CallsFor(owner.handle()), calls_, slot);
    PushHeap(queue_, Due{c.due, c.id, slot});
}

void Scheduler::GrowCalls() {
    // Half as many again, each with room for any usual name: growing is rare once warm, and
    // a new busiest moment a little busier than the last finds its slots ready.
    const size_t from = calls_.size();
    const size_t to = from + std::max<size_t>(16, from / 2);
    calls_.reserve(to);
    while (calls_.size() < to) calls_.emplace_back().name.reserve(kNameRoom);
    freeCalls_.reserve(to);
    for (size_t i = to; i > from; --i) freeCalls_.push_back(static_cast<uint32_t>(i - 1));
    queue_.reserve(to);
    later_.reserve(to);
}

void Scheduler::SlotsMade(size_t objects, size_t components) {
    if (routinesByObject_.size() < objects)
        routinesByObject_.resize(std::max(objects, routinesByObject_.size() * 2));
    if (callsByOwner_.size() < components)
        callsByOwner_.resize(std::max(components, callsByOwner_.size() * 2));
}

template <class E>
void Scheduler::Append(SlotList& list, std::vector<E>& entries, uint32_t slot) {
    E& e = entries[slot];
    e.prev = list.last;
    e.next = kNoSlot;
    if (list.last != kNoSlot)
        entries[list.last].next = slot;
    else
        list.first = slot;
    list.last = slot;
}

template <class E>
void Scheduler::Unlink(SlotList& list, std::vector<E>& entries, E& e) {
    if (e.prev != kNoSlot)
        entries[e.prev].next = e.next;
    else
        list.first = e.next;
    if (e.next != kNoSlot)
        entries[e.next].prev = e.prev;
    else
        list.last = e.prev;
    e.prev = e.next = kNoSlot;
}

Scheduler::SlotList* Scheduler::ListOf(std::vector<SlotList>& lists, Handle owner) {
    if (owner.index >= lists.size()) return nullptr;
    SlotList& l = lists[owner.index];
    return l.serial == owner.serial ? &l : nullptr;
}

Scheduler::SlotList& Scheduler::ListFor(std::vector<SlotList>& lists, Handle owner) {
    if (owner.index >= lists.size())
        lists.resize(std::max<size_t>(owner.index + 1, lists.size() * 2));
    SlotList& l = lists[owner.index];
    // The slot's last owner is gone with what it had pending.
    if (l.serial != owner.serial) l = SlotList{owner.serial};
    return l;
}

void Scheduler::FreeCall(uint32_t slot) {
    Call& c = calls_[slot];
    // An owner whose slot went to another component has no list left to mend.
    if (SlotList* mine = CallsOf(c.owner))
        Unlink(*mine, calls_, c);
    else
        c.prev = c.next = kNoSlot;
    c.id = 0;
    c.fn = nullptr;
    freeCalls_.push_back(slot);
    --liveCalls_;
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    const SlotList* mine = CallsOf(owner.handle());
    if (!mine) return;
    for (uint32_t s = mine->first; s != kNoSlot;) {
        const uint32_t next = calls_[s].next;
        if (calls_[s].name == name) FreeCall(s);
        s = next;
    }
}

void Scheduler::CancelAllInvokes(const Component& owner) {
    const SlotList* mine = CallsOf(owner.handle());
    if (!mine) return;
    while (mine->first != kNoSlot) FreeCall(mine->first);
}

void Scheduler::ComponentGone(const Component& owner) {
    CancelAllInvokes(owner);
    if (SlotList* mine = CallsOf(owner.handle())) mine->serial = 0;
    StopRoutinesOf(owner);
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    const SlotList* mine = CallsOf(owner.handle());
    if (!mine) return false;
    for (uint32_t s = mine->first; s != kNoSlot; s = calls_[s].next)
        if (calls_[s].name == name) return true;
    return false;
}

// ------------------------------------------------------------------------------ routines

Scheduler::RoutineEntry* Scheduler::Find(uint64_t id) {
    const uint32_t slot = SlotOf(id);
    if (id == 0 || slot >= routines_.size() || routines_[slot].id != id) return nullptr;
    return &routines_[slot];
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
    uint32_t slot;
    if (!freeRoutines_.empty()) {
        slot = freeRoutines_.back();
        freeRoutines_.pop_back();
    } else {
        if (routines_.size() >= (size_t{1} << kSlotBits)) {
            log::Error().error("Routine of {} not started: too many routines", owner.TypeName());
            frame.destroy();
            return 0;
        }
        slot = static_cast<uint32_t>(routines_.size());
        routines_.emplace_back();
        // The lists of waiting routines grow with the slots, not on a busy frame later.
        const size_t room = routines_.capacity();
        freeRoutines_.reserve(room);
        everyFrame_.reserve(room);
        due_.reserve(room);
        scaledWakes_.reserve(room);
    }
    RoutineEntry& e = routines_[slot];
    e = RoutineEntry{};
    e.id = (nextRoutine_++ << kSlotBits) | slot;
    e.owner = owner.handle();
    e.object = owner.gameObject().handle();
    e.frame = frame;
    ++liveRoutines_;
    Append(RoutinesFor(e.object), routines_, slot);
    const uint64_t id = e.id;
    Resume(id);  // runs up to its first wait, like any call
    return id;
}

void Scheduler::Forget(RoutineEntry& e) {
    const uint32_t slot = static_cast<uint32_t>(&e - routines_.data());
    if (SlotList* of = RoutinesOf(e.object)) {
        SlotList& list = *of;
        Unlink(list, routines_, e);
        if (list.first == kNoSlot) {
            const GameObject* obj = detail::ResolveObject(e.object);
            if (!obj || obj->destroyRequested()) list.serial = 0;
        }
    }
    e.id = 0;
    e.frame = {};
    freeRoutines_.push_back(slot);
    --liveRoutines_;
}

void Scheduler::Kill(uint64_t id) {
    RoutineEntry* e = Find(id);
    if (!e) return;
    if (e->resuming) {
        e->stopped = true;  // its frame is on the stack: destroyed once it suspends
        return;
    }
    // Out of the books first: the frame's locals may start or stop routines as they go.
    const Routine::Handle frame = e->frame;
    Forget(*e);
    if (frame) frame.destroy();
}

void Scheduler::StopRoutine(uint64_t id) {
    Kill(id);
}

void Scheduler::KillAll(const GameObject& obj, const Handle* owner) {
    SlotList* of = RoutinesOf(obj.handle());
    if (!of) return;
    // Killing edits the list, and a destroyed frame may stop others on the way (that nested
    // stop finds the buffer taken and uses its own).
    std::vector<uint64_t> ids = std::move(stopping_);
    ids.clear();
    for (uint32_t s = of->first; s != kNoSlot; s = routines_[s].next)
        if (!owner || routines_[s].owner == *owner) ids.push_back(routines_[s].id);
    for (uint64_t id : ids) Kill(id);
    ids.clear();
    stopping_ = std::move(ids);
    if (obj.destroyRequested()) {
        of = RoutinesOf(obj.handle());  // the kills may have moved the books
        if (of && of->first == kNoSlot) of->serial = 0;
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
            PushHeap(scaledWakes_, Wake{e.resumeAt, e.id});
            break;
        case Routine::WaitKind::UnscaledSeconds:
            e.resumeAt = time_.unscaledTime + p.seconds;
            PushHeap(unscaledWakes_, Wake{e.resumeAt, e.id});
            break;
        default:
            e.resumeAt = 0.0;
            everyFrame_.push_back(e.id);
            break;
    }
}

bool Scheduler::Resume(uint64_t id) {
    RoutineEntry* e = Find(id);
    if (!e) return false;
    const Routine::Handle frame = e->frame;
    const Handle owner = e->owner;
    e->resuming = true;
    frame.resume();
    e = Find(id);  // the slots may have moved meanwhile
    e->resuming = false;
    if (auto& error = frame.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        error = nullptr;
        Component* c = detail::ResolveComponent(owner);
        log::Error().error("Routine failed in {} on '{}': {}", c ? c->TypeName() : "?",
                           c ? c->gameObject().name() : "?", what);
    }
    if (frame.done() || e->stopped) {
        Forget(*e);
        frame.destroy();
        return false;
    }
    Schedule(*e);
    return true;
}

// ------------------------------------------------------------------------------ frame

void Scheduler::Tick() {
    // A little slack, so a delay that is a sum of float frame times is not a frame late.
    const double now = time_.time + 1e-5;
    const int64_t frame = time_.frameCount;

    later_.clear();
    while (!queue_.empty() && queue_.front().due <= now) {
        const Due d = PopHeap(queue_);
        if (d.slot >= calls_.size()) continue;
        Call& c = calls_[d.slot];
        if (c.id != d.id || c.due != d.due) continue;  // cancelled, or moved on
        if (c.scheduledFrame >= frame) {               // never inside the frame that asked for it
            later_.push_back(d);
            continue;
        }
        Component* comp = detail::ResolveComponent(c.owner);
        if (!comp) {
            FreeCall(d.slot);
            continue;
        }
        runningName_ = c.name;  // kept apart: the call may reuse its slot
        if (c.interval < 0.0) {
            std::function<void()> fn = std::move(c.fn);
            FreeCall(d.slot);
            comp->world().SafeCall(*comp, runningName_.c_str(), fn);
        } else {
            c.due = std::max(c.due + c.interval, time_.time);
            c.scheduledFrame = frame;
            later_.push_back(Due{c.due, d.id, d.slot});
            // Moved out and back, not copied: the call may cancel itself meanwhile.
            std::function<void()> fn = std::move(c.fn);
            comp->world().SafeCall(*comp, runningName_.c_str(), fn);
            if (d.slot < calls_.size() && calls_[d.slot].id == d.id)
                calls_[d.slot].fn = std::move(fn);
        }
    }
    for (const Due& d : later_) PushHeap(queue_, d);

    // Due routines resume in start order, whatever they waited for.
    due_.clear();
    size_t keep = 0;
    for (uint64_t id : everyFrame_) {
        const RoutineEntry* e = Find(id);
        if (!e) continue;
        if (e->stopped || frame < e->resumeFrame)
            everyFrame_[keep++] = id;
        else
            due_.push_back(id);
    }
    everyFrame_.resize(keep);
    auto wakeDue = [&](std::vector<Wake>& heap, double until) {
        notYet_.clear();
        while (!heap.empty() && heap.front().at <= until) {
            const Wake w = PopHeap(heap);
            const RoutineEntry* e = Find(w.id);
            if (!e) continue;
            if (e->stopped || frame < e->resumeFrame)
                notYet_.push_back(w);
            else
                due_.push_back(w.id);
        }
        for (const Wake& w : notYet_) PushHeap(heap, w);
    };
    wakeDue(scaledWakes_, now);
    wakeDue(unscaledWakes_, time_.unscaledTime + 1e-5);
    std::sort(due_.begin(), due_.end());

    // By index: a resumed routine may start others, and the room made for them moves due_.
    for (size_t i = 0; i < due_.size(); ++i) {
        const uint64_t id = due_[i];
        RoutineEntry* e = Find(id);
        if (!e) continue;
        auto& p = e->frame.promise();
        if (p.wait == Routine::WaitKind::Until && p.until) {
            bool ok = false;
            try {
                ok = p.until();
            } catch (...) {
                ok = true;  // a failing condition must not hold the routine forever
            }
            if (!ok) {
                if (Find(id)) everyFrame_.push_back(id);
                continue;
            }
        }
        Resume(id);
    }
}

}  // namespace engine
