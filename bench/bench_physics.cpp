/*
 * Times ray casts, sphere casts, rigid body steps and particle collisions in small scenes built
 * for each benchmark. The physics system is added to the World before the colliders, and scene
 * building stays outside the timed loop. Both cast benchmarks use the same helpers for targets and
 * start points, and a layer mask limits them to monsters. They repeat the same queries on every
 * pass, while the body and particle runs continue from the state the previous pass left.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameLayer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;
namespace GameLayer = vantrel::GameLayer;

namespace {

// 200 monster boxes spread over a 40 x 80 stretch of road.
void Scatter(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateObject("monster");
        o->SetLayer(GameLayer::Monster);
        // Braces evaluate left to right, so x is drawn from the world's generator before z.
        // Changing the order or number of draws changes the layout, and so the work being timed.
        o->transform().SetPosition(
            {world.random().Range(-20.0f, 20.0f), 0.0f, world.random().Range(5.0f, 85.0f)});
        o->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    }
}

// Draws from the same generator as Scatter, so the start points depend on being made after the
// boxes. They lie at z = 0, short of the nearest box centre at z = 5, and at the height of the box
// positions.
std::vector<glm::vec3> Origins(World& world, int n) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({world.random().Range(-20.0f, 20.0f), 0.0f, 0.0f});
    return out;
}

void BM_Raycast1000(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    auto& physics = world.AddSystem<PhysicsWorld>();
    Scatter(world, 200);
    const auto origins = Origins(world, 1000);
    const uint32_t mask = LayerMask::Of(GameLayer::Monster);
    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& o : origins) {
            RaycastHit hit;
            // A reach of 100 passes the farthest box position, z = 85, so distance alone does not
            // make a ray miss.
            hits += physics.Raycast(o, {0, 0, 1}, hit, 100.0f, mask) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

void BM_SphereCast1000(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    auto& physics = world.AddSystem<PhysicsWorld>();
    Scatter(world, 200);
    const auto origins = Origins(world, 1000);
    const uint32_t mask = LayerMask::Of(GameLayer::Monster);
    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& o : origins) {
            RaycastHit hit;
            // The sphere's centre travels 26 units, so boxes in the far part of the stretch stay
            // out of reach, unlike in the ray test. The radius of 2 widens the path to 4 units.
            hits += physics.SphereCast(o, 2.0f, {0, 0, 1}, hit, 26.0f, mask) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SphereCast1000)->Unit(benchmark::kMicrosecond);

// 100 walkers on the road, their velocity set afresh before each step as monsters do.
void BM_Step100Bodies(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    auto& physics = world.AddSystem<PhysicsWorld>();
    GameObject* road = world.CreateObject("road");
    road->SetLayer(GameLayer::Road);
    // The box is 1 high, so lowering its centre by half puts the top of the road at y = 0.
    road->transform().SetPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->SetSize({60, 1, 400});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = world.CreateObject("walker");
        o->SetLayer(GameLayer::Monster);
        // The remainder picks the column and the integer division the row. Walker 37 is in column
        // 7, row 3, at x = 7 * 3 - 15 = 6 and z = 3 * 3 + 20 = 29. A spacing of 3 leaves gaps of 2
        // between boxes 1 wide.
        o->transform().SetPosition({static_cast<float>(i % 10) * 3.0f - 15.0f, 1.0f,
                                    static_cast<float>(i / 10) * 3.0f + 20.0f});
        o->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        auto* rb = o->AddComponent<Rigidbody>();
        // With rotation frozen the boxes cannot tip over, so they stay upright as they are pushed
        // along.
        rb->SetConstraints(kFreezeRotation);
        bodies.push_back(rb);
    }
    for (int i = 0; i < 50; ++i) physics.PhysicsStep(0.02f);  // settle on the road
    for (auto _ : state) {
        // The vertical speed is passed back unchanged so that gravity and contact with the road
        // keep acting; overwriting it would cancel their effect at every step.
        for (Rigidbody* rb : bodies) rb->SetVelocity({0, rb->velocity().y, -2.0f});
        physics.PhysicsStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Step100Bodies)->Unit(benchmark::kMicrosecond);

// One frame of 2,000 live particles raining on and bouncing off the road.
void BM_Particles2000OnPlane(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    world.AddSystem<PhysicsWorld>();
    world.AddSystem<ParticleWorld>();
    GameObject* road = world.CreateObject("road");
    road->SetLayer(GameLayer::Road);
    road->transform().SetPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    GameObject* fx = world.CreateObject("fx");
    ParticleSystem* ps = nullptr;
    // ps is assigned inside this callback and used right after it, so Build has to run the
    // callback before it returns.
    world.Build([&] {
        fx->transform().SetPosition({0, 3, 0});
        fx->transform().SetEulerAngles({90, 0, 0});
        ps = fx->AddComponent<ParticleSystem>();
        ps->main.maxParticles = 2000;
        // A million seconds is 45 million of these frames, so particles do not expire during the
        // run and the load stays steady.
        ps->main.startLifetime = 1.0e6f;
        ps->main.startSpeed = 8.0f;
        ps->main.gravityModifier = 1.0f;
        ps->emission.rateOverTime = 0.0f;
        // With the emission rate at zero, this burst is the only source of particles. Its size
        // matches maxParticles; raising one without the other would not give more live particles.
        ps->emission.bursts = {{0.0f, 2000}};
        ps->shape.angle = 40.0f;
        ps->collision.enabled = true;
        ps->collision.collidesWith = LayerMask::Of(GameLayer::Road);
        ps->collision.bounce = 0.8f;
    });
    // This untimed step lets the burst at time zero go off, so the loop starts with particles
    // already in flight.
    ps->Simulate(1.0f / 45.0f);
    for (auto _ : state) ps->Simulate(1.0f / 45.0f);
    state.counters["live"] = static_cast<double>(ps->particleCount());
    // Uses the live count instead of assuming 2,000, so the per-particle rate follows what is
    // really there at the end.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ps->particleCount()));
}
BENCHMARK(BM_Particles2000OnPlane)->Unit(benchmark::kMicrosecond);

}  // namespace
