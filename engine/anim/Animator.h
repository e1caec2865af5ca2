#pragma once
// A state machine of named animation states moved by named triggers. Each state lasts a given
// time and then loops, or holds, or goes on to a next state; a state can name a method to call
// at its end ("TiaoYueOver"), which components on the same object bind to a function.
// Time runs on the world's scaled clock, times the animator's speed (0 pauses it).
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a copy of an Animator carries: its states and transitions, and its speed.
struct AnimatorOwnSettings {
    struct State {
        std::string name;
        float duration = 1.0f;
        bool loop = false;
        std::string next;      // entered when a non-looping state ends; empty: hold the end
        std::string endEvent;  // method called when a non-looping state ends
    };
    struct Transition {
        std::string from, trigger, to;
    };
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    float speed_ = 1.0f;
};

// Where an Animator is in its states; a copy starts from the default state. Bound methods
// belong to the original's components, so a copy starts without them too.
struct AnimatorOwnState {
    struct Binding {
        std::string method;
        Ref<Component> receiver;
        std::function<void()> fn;
    };
    std::vector<Binding> bindings_;
    int current_ = -1;
    float time_ = 0.0f;
    float loopsDone_ = 0.0f;
    bool ended_ = false;
};

class Animator : public Component,
                 private AnimatorOwnSettings,
                 private FreshOnCopy<AnimatorOwnState> {
  public:
    static constexpr const char* kAnyState = "*";

    using State = AnimatorOwnSettings::State;
    Animator() = default;

    // The first state added is the default state, entered when the animator wakes.
    State& AddState(std::string name, float duration, bool loop = false, std::string next = {});
    void AddTransition(std::string from, std::string trigger, std::string to);
    void AddEndEvent(const std::string& state, std::string method);
    // Binds a method name to a function of a component; called only while that component lives.
    void BindMethod(std::string method, Component& receiver, std::function<void()> fn);

    // Moves at once along the first transition from the current state (or any state) that
    // listens to the trigger; a trigger nothing listens to is dropped.
    bool SetTrigger(const std::string& trigger);
    void Play(const std::string& state);  // jumps straight into a state from its start

    void Pause() { speed_ = 0.0f; }
    void Resume() { speed_ = 1.0f; }
    void SetSpeed(float speed) { speed_ = speed; }
    float speed() const { return speed_; }

    const std::string& CurrentState() const;
    bool IsInState(const std::string& name) const { return CurrentState() == name; }
    float StateTime() const { return time_; }
    // 0..1 through the current state (keeps growing past 1 in looping states' loop count).
    float NormalizedTime() const;

    void Awake() override;
    void Update() override;

  private:
    int IndexOf(const std::string& name) const;
    void Enter(int index);
    void CallMethod(const std::string& method);
};

}  // namespace engine
