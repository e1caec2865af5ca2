/*
 * Runs a state machine over states_, with current_ as the index of the active one. Awake enters
 * the first state, Update advances its time, and triggers, Play or the end of a state move on
 * through Enter, which resets the time, loop count and ended flag together. A non-looping state
 * that ends first calls its end method, through the bindings, and then goes to its next state
 * unless that method has already moved the machine.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

Animator::State& Animator::AddState(std::string name, float duration, bool loop, std::string next) {
    // A second state with the same name is not stored: the caller gets the first one back, with
    // its duration, loop and next unchanged.
    if (const int i = IndexOf(name); i >= 0) {
        log::Error().error("Animator on '{}': state '{}' added twice", gameObject().name(), name);
        return states_[static_cast<size_t>(i)];
    }
    states_.push_back(State{std::move(name), std::max(0.0f, duration), loop, std::move(next), {}});
    // The reference lasts only until another state is added, because the vector may move its
    // elements.
    return states_.back();
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::AddEndEvent(const std::string& state, std::string method) {
    const int i = IndexOf(state);
    if (i < 0) {
        log::Error().error("Animator on '{}': no state '{}' for the end event '{}'",
                           gameObject().name(), state, method);
        return;
    }
    states_[static_cast<size_t>(i)].endEvent = std::move(method);
}

void Animator::BindMethod(std::string method, Component& receiver, std::function<void()> fn) {
    bindings_.push_back({std::move(method), Ref<Component>(&receiver), std::move(fn)});
}

int Animator::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0.0f;
    const float d = states_[static_cast<size_t>(current_)].duration;
    // Finished loops count as whole units: 2 loops done and 0.25 s into a 0.5 s state give 2.5. A
    // state without duration reads as complete.
    return d > 0.0f ? loopsDone_ + time_ / d : 1.0f;
}

void Animator::Awake() {
    // A state entered before waking, by Play or a trigger, is kept.
    if (current_ < 0 && !states_.empty()) Enter(0);
}

void Animator::Enter(int index) {
    current_ = index;
    time_ = 0.0f;
    loopsDone_ = 0.0f;
    ended_ = false;
}

bool Animator::SetTrigger(const std::string& trigger) {
    const std::string& now = CurrentState();
    for (const Transition& t : transitions_) {
        // Transitions are tried in the order they were added, so an any-state one added earlier
        // wins over a later one from the current state.
        if (t.trigger != trigger || (t.from != kAnyState && t.from != now)) continue;
        const int to = IndexOf(t.to);
        if (to < 0) {
            log::Error().error("Animator on '{}': trigger '{}' leads to the missing state '{}'",
                               gameObject().name(), trigger, t.to);
            // The first match decides: a missing target ends the search and leaves the current
            // state running.
            return false;
        }
        Enter(to);
        return true;
    }
    return false;
}

void Animator::Play(const std::string& state) {
    const int i = IndexOf(state);
    if (i < 0) {
        log::Error().error("Animator on '{}': no state '{}'", gameObject().name(), state);
        return;
    }
    Enter(i);
}

void Animator::CallMethod(const std::string& method) {
    bool called = false;
    // Copy: a method may bind or enter states.
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& b : bindings) {
        if (b.method != method) continue;
        Component* c = b.receiver.Get();
        // Skips a receiver that is gone or sits on another object; if no binding is left, the
        // error below is logged.
        if (!c || &c->gameObject() != &gameObject()) continue;
        called = true;
        world().SafeCall(*c, method.c_str(), b.fn);
    }
    if (!called)
        log::Error().error("Animator on '{}': no component has the method '{}'",
                           gameObject().name(), method);
}

void Animator::Update() {
    if (current_ < 0 || ended_ || speed_ == 0.0f) return;
    const State& s = states_[static_cast<size_t>(current_)];
    time_ += time().deltaTime * speed_;
    if (time_ < s.duration) return;
    if (s.loop) {
        // Without a duration there is nothing to divide by, so the time stays at 0.
        if (s.duration <= 0.0f) {
            time_ = 0.0f;
            return;
        }
        // A long frame can finish several loops: 1.2 s in a 0.5 s state adds 2 loops and leaves
        // 0.2 s.
        const float loops = std::floor(time_ / s.duration);
        loopsDone_ += loops;
        time_ -= loops * s.duration;
        return;
    }
    // Held at exactly the duration, so NormalizedTime reads 1 while the state holds its end.
    time_ = s.duration;
    ended_ = true;
    // Entering the same state again leaves the index equal but clears ended_, which is why both
    // are compared after the call.
    const int at = current_;
    const std::string name = s.name;  // s does not outlive a method that adds states
    const std::string event = s.endEvent;
    const std::string next = s.next;
    if (!event.empty()) CallMethod(event);
    // The method may have triggered another state; leave that one alone.
    if (current_ != at || !ended_ || next.empty()) return;
    const int n = IndexOf(next);
    if (n < 0) {
        log::Error().error("Animator on '{}': state '{}' goes on to the missing state '{}'",
                           gameObject().name(), name, next);
        return;
    }
    // Time beyond the end is dropped: a 1 s state that reaches 1.2 s starts the next one at 0.
    Enter(n);
}

}  // namespace engine
