#pragma once
// Delayed and repeated calls on behalf of objects that may be recycled meanwhile (projectiles
// and their effects). The routines run on the manager's own object: they go on when the asking
// object is pooled or destroyed and stop only with the manager. There is no cancel.
//
// The method is kept in the routine's own frame, which comes from the recycled frame pool:
// a call made for every hit allocates nothing, whatever it captures.
#include "game/core/SingletonBase.h"

#include "engine/core/Routine.h"

#include <type_traits>
#include <utility>

namespace vantrel {

class CoroutineManager : public SingletonBase<CoroutineManager> {
  public:
    // Calls method once after waitSeconds of game time, never inside Invoke itself.
    // A null method or a negative delay is ignored.
    template <class F>
    void Invoke(F method, float waitSeconds) {
        if constexpr (!std::is_null_pointer_v<F>) {
            if (IsNull(method) || waitSeconds < 0.0f) return;
            StartRoutine(DelayCall(std::move(method), waitSeconds));
        }
    }
    // Calls method number times: at once, then every period seconds of game time.
    // A null method or a negative number is ignored.
    template <class F>
    void Repeat(F method, int number, float period) {
        if constexpr (!std::is_null_pointer_v<F>) {
            if (IsNull(method) || number < 0) return;
            StartRoutine(RepeatCall(std::move(method), number, period));
        }
    }

  private:
    template <class F>
    static bool IsNull(const F& method) {
        if constexpr (std::is_constructible_v<bool, const F&>)
            return !static_cast<bool>(method);
        else
            return false;
    }
    template <class F>
    static engine::Routine DelayCall(F method, float waitSeconds) {
        co_await engine::Wait(waitSeconds);
        method();
    }
    // After the last call the routine still waits one period before it ends; nothing shows it.
    template <class F>
    static engine::Routine RepeatCall(F method, int number, float period) {
        for (int i = 0; i < number; ++i) {
            method();
            co_await engine::Wait(period);
        }
    }
};

}  // namespace vantrel
