#pragma once
// Delayed calls by name and routines of one world. Both belong to a component (calls) or
// its object (routines) and are dropped, not run, once the owner is gone.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Time;

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Component& owner, const std::string& name, float delaySec, float intervalSec,
                std::function<void()> fn);
    void CancelInvoke(const Component& owner, const std::string& name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    size_t PendingCalls() const { return calls_.size(); }

    uint64_t StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Component& owner);
    void StopRoutinesOfObject(const GameObject& obj);
    size_t RunningRoutines() const { return routines_.size(); }

    // Runs due calls and resumes due routines; once per frame.
    void Tick();

  private:
    struct Call {
        Handle owner;
        std::string name;
        double due = 0.0;
        double interval = -1.0;  // < 0: once
        int64_t scheduledFrame = 0;
        std::function<void()> fn;
    };
    struct Due {
        double due;
        uint64_t id;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : id > o.id; }
    };
    struct RoutineEntry {
        Handle owner;   // component
        Handle object;  // its object
        Routine::Handle frame;
        double resumeAt = 0.0;
        int64_t resumeFrame = 0;
        bool stopped = false;
    };

    void Push(uint64_t id, double due);
    void ForgetOwnerCall(uint64_t ownerSerial, uint64_t id);
    bool Resume(uint64_t id);  // false when the routine finished or stopped
    void Schedule(RoutineEntry& e);
    void Kill(uint64_t id);
    void Forget(std::map<uint64_t, RoutineEntry>::iterator it);  // erase, index included
    void KillAll(const GameObject& obj, const Handle* owner);

    const Time& time_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Call> calls_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue_;
    // Ids per owner; finished calls leave their id behind until the list is next compacted,
    // so finishing a call stays O(1) however many the owner has pending.
    struct OwnerCalls {
        std::vector<uint64_t> ids;
        size_t live = 0;
    };
    OwnerCalls* Compact(uint64_t ownerSerial);
    std::unordered_map<uint64_t, OwnerCalls> callsByOwner_;
    std::map<uint64_t, RoutineEntry> routines_;  // ordered by start, so resumption is stable
    // Routine ids per object serial, in start order: pooled objects stop theirs at every
    // return to the pool, and that must not scan every routine of the world. An entry stays
    // while its object lives, so a pooled object's next routine allocates nothing.
    std::unordered_map<uint64_t, std::vector<uint64_t>> routinesByObject_;
    uint64_t running_ = 0;  // routine being resumed right now
    // Reused every frame and every stop, so neither allocates once warm.
    std::vector<Due> later_;
    std::vector<uint64_t> due_;
    std::vector<uint64_t> stopping_;
};

}  // namespace engine
