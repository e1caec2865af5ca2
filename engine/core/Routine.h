#pragma once
// Routines: C++20 coroutines run by the world's scheduler on behalf of one component.
//
//   Routine Restore() { co_await Wait(0.2f); ...; co_await NextFrame(); }
//   StartRoutine(Restore());
//
// A routine runs synchronously up to its first co_await. Its frame belongs to the
// scheduler: deactivating or destroying the owning object destroys it, so a routine never
// resumes on a dead object.
#include "engine/core/RoutineFrames.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Routine {
  public:
    enum class WaitKind { None, Frame, ScaledSeconds, UnscaledSeconds, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;  // delay asked for by the last Wait
        std::function<bool()> until;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return routine_frames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            routine_frames::Free(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The scheduler takes the frame over.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
struct RoutineWait {
    Routine::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().until = std::move(until);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of scaled game time (stands still while the time scale is 0).
inline detail::RoutineWait Wait(float seconds) {
    return {Routine::WaitKind::ScaledSeconds, seconds, {}};
}
inline detail::RoutineWait WaitUnscaled(float seconds) {
    return {Routine::WaitKind::UnscaledSeconds, seconds, {}};
}
inline detail::RoutineWait NextFrame() {
    return {Routine::WaitKind::Frame, 0.0, {}};
}
// Checked once per frame.
inline detail::RoutineWait WaitUntil(std::function<bool()> condition) {
    return {Routine::WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace engine
