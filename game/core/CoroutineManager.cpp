#include "game/core/CoroutineManager.h"

namespace vantrel {

void CoroutineManager::Invoke(std::function<void()> method, float waitSeconds) {
    if (!method || waitSeconds < 0.0f) return;
    StartRoutine(DelayCall(std::move(method), waitSeconds));
}

void CoroutineManager::Repeat(std::function<void()> method, int number, float period) {
    if (!method || number < 0) return;
    StartRoutine(RepeatCall(std::move(method), number, period));
}

engine::Routine CoroutineManager::DelayCall(std::function<void()> method, float waitSeconds) {
    co_await engine::Wait(waitSeconds);
    method();
}

// After the last call the routine still waits one period before it ends; nothing shows it.
engine::Routine CoroutineManager::RepeatCall(std::function<void()> method, int number,
                                             float period) {
    for (int i = 0; i < number; ++i) {
        method();
        co_await engine::Wait(period);
    }
}

}  // namespace vantrel
