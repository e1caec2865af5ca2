#include "engine/core/World.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// These tests' own layers: the engine gives layers no meaning, the game does.
namespace Layer {
constexpr int Default = 0;
constexpr int Road = 3;
}  // namespace Layer

constexpr float kFrame = 1.0f / 45.0f;

struct HitLog : Component {
    std::vector<GameObject*> touched;
    std::vector<ParticleCollisionEvent> events;
    void OnParticleCollision(GameObject& other) override {
        touched.push_back(&other);
        std::vector<ParticleCollisionEvent> got;
        const int n = gameObject().GetComponent<ParticleSystem>()->GetCollisionEvents(other, got);
        EXPECT_EQ(n, static_cast<int>(got.size()));
        events.insert(events.end(), got.begin(), got.end());
    }
};

class ParticlesTest : public ::testing::Test {
  protected:
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    ParticleWorld& particles = world.AddSystem<ParticleWorld>();

    GameObject* Plane(const char* name, float top, int layer) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition({0, top - 0.5f, 0});
        o->SetLayer(layer);
        o->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        return o;
    }
    // Ten particles straight down from 5 units up, colliding with the Road layer.
    ParticleSystem* Emitter(bool kill) {
        GameObject* o = world.CreateObject("emitter");
        ParticleSystem* ps = nullptr;
        world.Build([&] {
            o->transform().SetPosition({0, 5, 0});
            o->transform().SetEulerAngles({90, 0, 0});  // forward points down
            ps = o->AddComponent<ParticleSystem>();
            ps->main.loop = false;
            ps->main.duration = 0.5f;
            ps->main.startSpeed = 10.0f;
            ps->main.startLifetime = 3.0f;
            ps->emission.rateOverTime = 0.0f;
            ps->emission.bursts = {{0.0f, 10}};
            ps->shape.angle = 0.0f;
            ps->collision.enabled = true;
            ps->collision.collidesWith = LayerMask::Of(Layer::Road);
            ps->collision.killOnCollision = kill;
            o->AddComponent<HitLog>();
        });
        return ps;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
};

TEST_F(ParticlesTest, CollisionsWithThePlaneAreReportedPerObject) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill on collision" : "bounce");
        GameObject* road = Plane("road", 0.0f, Layer::Road);
        Plane("glass", 2.5f, Layer::Default);  // not in the mask: passed through
        ParticleSystem* ps = Emitter(kill);
        auto* log = ps->gameObject().GetComponent<HitLog>();

        world.Step(kFrame);
        EXPECT_EQ(ps->particleCount(), 10u);
        Run(0.6f);
        ASSERT_FALSE(log->touched.empty());
        for (GameObject* o : log->touched) EXPECT_EQ(o, road);
        ASSERT_EQ(log->events.size(), 10u);  // every particle once
        for (const auto& ev : log->events) {
            EXPECT_NEAR(ev.intersection.y, 0.0f, 1e-3f);
            EXPECT_NEAR(ev.normal.y, 1.0f, 1e-3f);
            EXPECT_LT(ev.velocity.y, -5.0f);
            EXPECT_EQ(ev.colliderComponent, road->GetComponent<Collider>());
        }
        if (kill) {
            EXPECT_EQ(ps->particleCount(), 0u);
            EXPECT_FALSE(ps->IsAlive());
        } else {
            ASSERT_EQ(ps->particleCount(), 10u);
            for (const Particle& p : ps->particles()) {
                EXPECT_GT(p.velocity.y, 0.0f);
                EXPECT_GE(p.position.y, 0.0f);
            }
        }
        std::vector<ParticleCollisionEvent> none;
        EXPECT_EQ(ps->GetCollisionEvents(*road, none), 0);  // events last one step
        world.DestroyImmediate(&ps->gameObject());
        world.DestroyImmediate(road);
        world.DestroyImmediate(world.Find("glass"));
    }
}

TEST_F(ParticlesTest, EmissionRunsOnScaledTimeAndRespectsTheCap) {
    GameObject* o = world.CreateObject("fx");
    auto* ps = o->AddComponent<ParticleSystem>();  // plays on awake
    ps->main.maxParticles = 30;
    ps->main.startLifetime = 10.0f;
    ps->emission.rateOverTime = 50.0f;
    EXPECT_TRUE(ps->IsPlaying());

    world.time().timeScale = 0.0f;
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0u);
    world.time().timeScale = 1.0f;
    Run(0.2f);
    EXPECT_NEAR(static_cast<float>(ps->particleCount()), 10.0f, 1.0f);
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 30u);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    o->SetActive(false);  // a pooled effect put away keeps nothing
    EXPECT_EQ(ps->particleCount(), 0u);

    GameObject* copy = world.Instantiate(*o);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->main.maxParticles, 30);
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->particleCount(), 0u);
}

TEST(TrailTest, KeepsRecentPositionsOnly) {
    World world;
    GameObject* o = world.CreateObject("missile");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.09f;
    for (int i = 0; i < 10; ++i) {
        o->transform().SetPosition({0, 0, static_cast<float>(i)});
        world.Step(0.02f);
    }
    ASSERT_EQ(trail->points().size(), 5u);
    EXPECT_EQ(trail->points().back().position.z, 9.0f);
    EXPECT_EQ(trail->points().front().position.z, 5.0f);
    trail->emitting = false;
    for (int i = 0; i < 6; ++i) world.Step(0.02f);
    EXPECT_TRUE(trail->points().empty());
}

}  // namespace
