/*
 * Counts each timer up by the frame step and calls its callback once the trigger time is reached.
 * Anonymous timers sit in a list and are found by comparing callbacks; named ones sit in a map and
 * are found by key. Update walks the list first and then the map, handing each timer to Advance,
 * which fires it and then restarts or removes it. Callbacks may register and remove timers during
 * that walk, so neither loop relies on the container staying as it was.
 */
#include "game/core/TimeManager.h"

#include "engine/core/World.h"

#include <stdexcept>

namespace vantrel {

namespace {
// What an ignore-pause timer gains per frame while game time stands still.
constexpr float kPausedFrameSec = 0.016f;
}  // namespace

TimeManager& TimeManager::GetManager() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("TimeManager::GetManager needs a world");
    return world->Get<TimeManager>();
}

TimeManager::TimerPtr TimeManager::MakeTimer(std::string key, float triggerTime, bool loop,
                                             TimeCallBack call, bool ignorePause) {
    auto timer = std::make_shared<TTime>();
    timer->m_key = std::move(key);
    timer->m_triggerTime = triggerTime;
    timer->m_callbBack = std::move(call);
    timer->m_loop = loop;
    timer->m_ignorePause = ignorePause;
    return timer;
}

// Takes the step from the world this registry was built with, whichever world is current.
void TimeManager::Update() {
    Update(world_.time().deltaTime);
}

void TimeManager::Update(float deltaTime) {
    // By position, re-reading the length: a timer that fires and goes lets its successor move
    // into its place, and that one waits for the next frame.
    for (size_t i = 0; i < m_triggerList.size(); ++i) {
        // A copy, not a reference into the list: for a one-shot timer Advance hands the timer's
        // own callback by reference to UnRegisterTriggerTime, so it has to outlive the erase.
        const TimerPtr timer = m_triggerList[i];
        Advance(timer, deltaTime, false);
    }
    // A callback may add or remove named timers: find the next one after each step.
    for (auto it = m_triggerDic.begin(); it != m_triggerDic.end();) {
        const TimerPtr timer = it->second;
        Advance(timer, deltaTime, true);
        // Searching by key works even when the step erased this timer. If "b" adds "a" and "c",
        // "c" is stepped in this same pass and "a" waits for the next frame.
        it = m_triggerDic.upper_bound(timer->m_key);
    }
}

void TimeManager::Advance(const TimerPtr& timer, float deltaTime, bool named) {
    TTime& t = *timer;
    // Only a step of exactly 0 counts as paused. A 1-second timer then needs 63 such frames (62
    // give 0.992); in slow motion it gets just the scaled step.
    if (t.m_ignorePause && deltaTime == 0.0f) t.m_currentTime += kPausedFrameSec;
    t.m_currentTime += deltaTime;
    if (t.m_currentTime < t.m_triggerTime) return;
    if (!t.m_callbBack) return;
    t.m_callbBack();
    if (t.m_loop) {
        // The time past the trigger is dropped: each period starts at the firing frame.
        t.m_currentTime = 0.0f;
    } else if (named) {
        // Only if the key still names this timer: the callback may have replaced it.
        auto it = m_triggerDic.find(t.m_key);
        if (it != m_triggerDic.end() && it->second == timer) m_triggerDic.erase(it);
    } else {
        // Removal goes by callback, so other anonymous timers with an equal callback go too: of
        // two set for 1 and 5 seconds, the first to fire ends both.
        UnRegisterTriggerTime(t.m_callbBack);
    }
}

void TimeManager::RegisterTriggerTime(const std::string& key, float triggerTime, TimeCallBack call,
                                      bool ignorePause) {
    RegisterTriggerTime(key, triggerTime, false, std::move(call), ignorePause);
}

void TimeManager::RegisterTriggerTime(float triggerTime, TimeCallBack call, bool ignorePause) {
    RegisterTriggerTime(triggerTime, false, std::move(call), ignorePause);
}

void TimeManager::RegisterTriggerTime(const std::string& key, float triggerTime, bool loop,
                                      TimeCallBack call, bool ignorePause) {
    if (!call) return;
    if (m_triggerDic.count(key))
        throw std::invalid_argument("TimeManager: a timer is already registered under key '" + key +
                                    "'");
    m_triggerDic.emplace(key, MakeTimer(key, triggerTime, loop, std::move(call), ignorePause));
}

void TimeManager::RegisterTriggerTime(float triggerTime, bool loop, TimeCallBack call,
                                      bool ignorePause) {
    if (!call) return;
    m_triggerList.push_back(MakeTimer({}, triggerTime, loop, std::move(call), ignorePause));
}

void TimeManager::ResetRegisterTime(const std::string& key, float newTime, TimeCallBack call,
                                    bool ignorePause) {
    // For a key in use only the trigger time and the elapsed time change; call and ignorePause are
    // not used, and the timer keeps its own callback and flags.
    auto it = m_triggerDic.find(key);
    if (it == m_triggerDic.end()) {
        RegisterTriggerTime(key, newTime, std::move(call), ignorePause);
        return;
    }
    it->second->m_triggerTime = newTime;
    it->second->m_currentTime = 0.0f;
}

void TimeManager::ResetRegisterTime(float newTime, TimeCallBack call, bool ignorePause) {
    if (!call) return;
    for (const TimerPtr& timer : m_triggerList) {
        if (!(timer->m_callbBack == call)) continue;
        timer->m_triggerTime = newTime;
        timer->m_currentTime = 0.0f;
        return;
    }
    RegisterTriggerTime(newTime, std::move(call), ignorePause);
}

void TimeManager::UnRegisterTriggerTime(const std::string& key) {
    m_triggerDic.erase(key);
}

void TimeManager::UnRegisterTriggerTime(const TimeCallBack& call) {
    // From the back, so that an erase shifts only entries already checked.
    for (size_t i = m_triggerList.size(); i-- > 0;)
        if (m_triggerList[i]->m_callbBack == call)
            m_triggerList.erase(m_triggerList.begin() + static_cast<std::ptrdiff_t>(i));
}

bool TimeManager::IsInTriggerEvent(const std::string& key) const {
    return m_triggerDic.count(key) > 0;
}

bool TimeManager::IsInTriggerEvent(const TimeCallBack& call) const {
    for (const TimerPtr& timer : m_triggerList)
        if (timer->m_callbBack == call) return true;
    return false;
}

// Works from inside a callback too: the list loop then sees size 0, and the key search returns
// end.
void TimeManager::ClearAllRegisterTriggerTime() {
    m_triggerList.clear();
    m_triggerDic.clear();
}

}  // namespace vantrel
