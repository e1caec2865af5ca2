#pragma once
// Delayed calls by name and routines of one world. Both belong to a component (calls) or
// its object (routines) and are dropped, not run, once the owner is gone.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Time;

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Component& owner, std::string_view name, float delaySec, float intervalSec,
                std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    // A component being freed: its calls and routines go, and so does its entry.
    void ComponentGone(const Component& owner);
    size_t PendingCalls() const { return liveCalls_; }

    uint64_t StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Component& owner);
    void StopRoutinesOfObject(const GameObject& obj);
    size_t RunningRoutines() const { return liveRoutines_; }

    // Runs due calls and resumes due routines; once per frame.
    void Tick();

    // The world holds slots for this many objects and components: the books kept by slot
    // grow with them, not at a pooled member's first call.
    void SlotsMade(size_t objects, size_t components);

  private:
    // Calls and routines sit in slots that are reused, so a warm world schedules without
    // allocating; an id names one use of a slot and is never given out twice.
    static constexpr uint32_t kNoSlot = ~uint32_t{0};

    struct Call {
        uint64_t id = 0;  // 0: a free slot
        Handle owner;
        std::string name;
        double due = 0.0;
        double interval = -1.0;  // < 0: once
        int64_t scheduledFrame = 0;
        std::function<void()> fn;
        // In its owner's list.
        uint32_t prev = kNoSlot;
        uint32_t next = kNoSlot;
    };
    struct Due {
        double due;
        uint64_t id;
        uint32_t slot;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : id > o.id; }
    };
    // What one world slot's owner has pending (a component's calls, an object's routines in
    // start order), as a list linked through the entries' own slots: ending one is O(1), and
    // an owner keeps no storage of its own, so a pooled member's next call allocates nothing
    // and the thousands that never make one cost two words each.
    struct SlotList {
        uint64_t serial = 0;  // of the owner whose slot this is; 0: none
        uint32_t first = kNoSlot;
        uint32_t last = kNoSlot;
    };
    // Entries (Call, RoutineEntry) link through their `prev` and `next`.
    template <class E>
    static void Append(SlotList& list, std::vector<E>& entries, uint32_t slot);
    template <class E>
    static void Unlink(SlotList& list, std::vector<E>& entries, E& e);
    // The list of the slot's owner; null when the slot's owner has none (or is another).
    static SlotList* ListOf(std::vector<SlotList>& lists, Handle owner);
    // The same, started afresh for a new owner of the slot.
    static SlotList& ListFor(std::vector<SlotList>& lists, Handle owner);

    // A routine id is its start number above its slot: ids sort in start order, and the slot
    // is found without a search.
    static constexpr int kSlotBits = 24;
    static uint32_t SlotOf(uint64_t id) {
        return static_cast<uint32_t>(id & ((uint64_t{1} << kSlotBits) - 1));
    }
    struct RoutineEntry {
        uint64_t id = 0;  // 0: a free slot
        Handle owner;     // component
        Handle object;    // its object
        Routine::Handle frame;
        double resumeAt = 0.0;
        int64_t resumeFrame = 0;
        bool stopped = false;
        bool resuming = false;  // its frame is on the stack
        // In its object's list.
        uint32_t prev = kNoSlot;
        uint32_t next = kNoSlot;
    };
    struct Wake {
        double at;
        uint64_t id;
        bool operator>(const Wake& o) const { return at != o.at ? at > o.at : id > o.id; }
    };

    // Unlinks the call from its owner's list and frees its slot.
    void FreeCall(uint32_t slot);
    void GrowCalls();
    // The books of a component or object, by its world slot.
    SlotList* CallsOf(Handle owner) { return ListOf(callsByOwner_, owner); }
    const SlotList* CallsOf(Handle owner) const {
        return ListOf(const_cast<std::vector<SlotList>&>(callsByOwner_), owner);
    }
    SlotList& CallsFor(Handle owner) { return ListFor(callsByOwner_, owner); }
    SlotList* RoutinesOf(Handle object) { return ListOf(routinesByObject_, object); }
    SlotList& RoutinesFor(Handle object) { return ListFor(routinesByObject_, object); }

    RoutineEntry* Find(uint64_t id);
    bool Resume(uint64_t id);  // false when the routine finished or stopped
    void Schedule(RoutineEntry& e);
    void Kill(uint64_t id);
    void Forget(RoutineEntry& e);  // frees the slot, the object's list included
    void KillAll(const GameObject& obj, const Handle* owner);

    const Time& time_;
    uint64_t nextCallId_ = 1;
    std::vector<Call> calls_;
    std::vector<uint32_t> freeCalls_;
    size_t liveCalls_ = 0;
    std::vector<Due> queue_;  // a min-heap on (due, id)
    // By the owner's slot in the world: a pooled component's next call allocates nothing,
    // and neither does a new component's once its slot served another.
    std::vector<SlotList> callsByOwner_;

    uint64_t nextRoutine_ = 1;
    std::vector<RoutineEntry> routines_;
    std::vector<uint32_t> freeRoutines_;
    size_t liveRoutines_ = 0;
    // Every waiting routine is in one of these, so a frame looks only at those due: the
    // ones waiting for frames (or a condition), and two min-heaps of wake times.
    std::vector<uint64_t> everyFrame_;
    std::vector<Wake> scaledWakes_;
    std::vector<Wake> unscaledWakes_;
    // Routines per object, by its slot in the world: pooled objects stop theirs at every
    // return to the pool, and that must not scan every routine of the world.
    std::vector<SlotList> routinesByObject_;
    std::string runningName_;  // of the call being made
    // Reused every frame and every stop, so neither allocates once warm.
    std::vector<Due> later_;
    std::vector<uint64_t> due_;
    std::vector<uint64_t> stopping_;
    std::vector<Wake> notYet_;
};

}  // namespace engine
