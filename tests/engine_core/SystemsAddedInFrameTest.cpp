#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Counting : WorldSystem {
    int afterUpdates = 0;
    void AfterUpdate() override { ++afterUpdates; }
};

template <int N>
struct Filler : WorldSystem {};

// Adds systems from inside its own AfterUpdate, as a tween callback that plays the first sound
// (adding the audio system) does; enough of them to make the system list grow its storage.
struct Adder : WorldSystem {
    World& world;
    bool done = false;
    explicit Adder(World& w) : world(w) {}
    void AfterUpdate() override {
        if (done) return;
        done = true;
        world.AddSystem<Filler<0>>();
        world.AddSystem<Filler<1>>();
        world.AddSystem<Filler<2>>();
        world.AddSystem<Filler<3>>();
        world.AddSystem<Filler<4>>();
        world.AddSystem<Filler<5>>();
        world.AddSystem<Filler<6>>();
        world.AddSystem<Counting>();
    }
};

TEST(WorldSystems, ASystemAddedWhileSystemsRunJoinsFromTheNextPhase) {
    World world;
    world.AddSystem<Adder>(world);
    world.Step(0.02f);
    auto* counting = world.GetSystem<Counting>();
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(counting->afterUpdates, 0);
    world.Step(0.02f);
    EXPECT_EQ(counting->afterUpdates, 1);
}

}  // namespace
