#pragma once
// Run-time state that a copy of its component does not carry.
//
// A component keeps what a template copy must carry (its tuning and the handles its content
// wires up) apart from what it gathers while it runs (timers, selections, counters, caches):
//
//   struct MonsterSpawnSettings { float interval = 2.0f; engine::ObjectRef prefab; };
//   struct MonsterSpawnState { float timer = 0.0f; int spawned = 0; };
//   class MonsterSpawn : public engine::Component, public MonsterSpawnSettings,
//                        public engine::FreshOnCopy<MonsterSpawnState> { ... };
//
// The component's own copy constructor stays defaulted: the settings are copied member by
// member (handles into the copied tree are re-pointed as usual), the state starts again from
// its defaults. A field added later lands on one side or the other by where it is declared;
// declare none in the component itself.
#include <type_traits>

namespace engine {

template <class State>
struct FreshOnCopy : State {
    static_assert(std::is_default_constructible_v<State>);

    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : State() {}
    FreshOnCopy& operator=(const FreshOnCopy&) requires std::is_move_assignable_v<State> {
        State::operator=(State());
        return *this;
    }
};

}  // namespace engine
