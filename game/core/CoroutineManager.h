#pragma once
// Delayed and repeated calls on behalf of objects that may be recycled meanwhile (projectiles
// and their effects). The routines run on the manager's own object: they go on when the asking
// object is pooled or destroyed and stop only with the manager. There is no cancel.
#include "game/core/SingletonBase.h"

#include "engine/core/Routine.h"

#include <functional>

namespace vantrel {

class CoroutineManager : public SingletonBase<CoroutineManager> {
  public:
    // Calls method once after waitSeconds of game time, never inside Invoke itself.
    // A null method or a negative delay is ignored.
    void Invoke(std::function<void()> method, float waitSeconds);
    // Calls method number times: at once, then every period seconds of game time.
    // A null method or a negative number is ignored.
    void Repeat(std::function<void()> method, int number, float period);

  private:
    static engine::Routine DelayCall(std::function<void()> method, float waitSeconds);
    static engine::Routine RepeatCall(std::function<void()> method, int number, float period);
};

}  // namespace vantrel
