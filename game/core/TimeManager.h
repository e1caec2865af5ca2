#pragma once
// Frame-driven timers by name or by callback. The registry has no clock of its own: the panel
// manager advances it once per frame, so timers run on scaled game time and only while it runs.
// Each world holds one, gone with it.
#include "game/core/BoundCall.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace vantrel {

using TimeCallBack = BoundCall<>;

template <class C>
TimeCallBack MakeTimeCallBack(C* receiver, void (C::*method)()) {
    return TimeCallBack::Of(receiver, method);
}

struct TTime {
    std::string m_key;  // empty for the anonymous timers
    float m_currentTime = 0.0f;
    float m_triggerTime = 0.0f;
    TimeCallBack m_callbBack;
    bool m_loop = false;
    bool m_ignorePause = false;
};

class TimeManager {
  public:
    // The current world's registry.
    static TimeManager& GetManager();

    explicit TimeManager(engine::World& world) : world_(world) {}
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    // Advances every timer by its world's frame step.
    void Update();
    void Update(float deltaTime);

    // A null callback is ignored. A key already in use throws std::invalid_argument and leaves
    // the timer under it as it was.
    void RegisterTriggerTime(const std::string& key, float triggerTime, TimeCallBack call,
                             bool ignorePause = false);
    void RegisterTriggerTime(float triggerTime, TimeCallBack call, bool ignorePause = false);
    void RegisterTriggerTime(const std::string& key, float triggerTime, bool loop,
                             TimeCallBack call, bool ignorePause = false);
    void RegisterTriggerTime(float triggerTime, bool loop, TimeCallBack call,
                             bool ignorePause = false);

    void ResetRegisterTime(const std::string& key, float newTime, TimeCallBack call,
                           bool ignorePause = false);
    // Restarts the first anonymous timer with this callback, or adds a one-shot one.
    void ResetRegisterTime(float newTime, TimeCallBack call, bool ignorePause = false);

    void UnRegisterTriggerTime(const std::string& key);
    // Every anonymous timer with this callback.
    void UnRegisterTriggerTime(const TimeCallBack& call);

    bool IsInTriggerEvent(const std::string& key) const;
    bool IsInTriggerEvent(const TimeCallBack& call) const;
    void ClearAllRegisterTriggerTime();

  private:
    using TimerPtr = std::shared_ptr<TTime>;
    static TimerPtr MakeTimer(std::string key, float triggerTime, bool loop, TimeCallBack call,
                              bool ignorePause);
    void Advance(const TimerPtr& timer, float deltaTime, bool named);

    engine::World& world_;
    // Shared so a timer stays alive while its callback runs, even if the callback removes it
    // or reshapes the list.
    std::vector<TimerPtr> m_triggerList;
    std::map<std::string, TimerPtr, std::less<>> m_triggerDic;
};

}  // namespace vantrel
