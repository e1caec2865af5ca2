#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// These tests' own layers: the engine gives layers no meaning, the game does.
namespace Layer {
constexpr int Default = 0;
constexpr int Monster = 1;
constexpr int Bullet = 2;
constexpr int Road = 3;
constexpr int Jinbi = 4;
}  // namespace Layer

constexpr float kStep = 0.02f;

struct ContactLog : Component {
    std::vector<Collision> hits;
    std::vector<GameObject*> triggers;
    bool deactivateOnHit = false;
    void OnCollisionEnter(const Collision& c) override {
        hits.push_back(c);
        if (deactivateOnHit) gameObject().SetActive(false);
    }
    void OnTriggerEnter(GameObject& other) override { triggers.push_back(&other); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();

    GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, int layer = Layer::Default) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    GameObject* Ball(const char* name, glm::vec3 pos, float radius, int layer = Layer::Default) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return o;
    }
    static Rigidbody* Body(GameObject* o, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        return rb;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.Step(kStep);
    }
};

// The weapon's forward sweep: radius 2 along +Z against the Monster layer.
TEST_F(PhysicsTest, SphereCastFindsOnlyMonstersInItsPath) {
    struct Case {
        const char* what;
        glm::vec3 monsterAt;
        int layer;
        float reach;
        bool hit;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, Layer::Monster, 20, true},
        {"grazing the sweep", {2.4f, 0, 10}, Layer::Monster, 20, true},
        {"4 units to the side", {4, 0, 10}, Layer::Monster, 20, false},
        {"beyond the reach", {0, 0, 25}, Layer::Monster, 20, false},
        {"behind the weapon", {0, 0, -10}, Layer::Monster, 20, false},
        {"on another layer", {0, 0, 10}, Layer::Road, 20, false},
    };
    const uint32_t mask = LayerMask::Of(Layer::Monster);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* m = Box("monster", c.monsterAt, {1, 2, 1}, c.layer);
        RaycastHit hit;
        const bool found = physics.SphereCast({0, 0, 0}, 2.0f, {0, 0, 1}, hit, c.reach, mask);
        EXPECT_EQ(found, c.hit);
        if (found && c.hit) {
            EXPECT_EQ(hit.gameObject, m);
            EXPECT_EQ(hit.collider, m->GetComponent<Collider>());
            EXPECT_LT(hit.distance, c.monsterAt.z);
        }
        world.DestroyImmediate(m);
    }
}

TEST_F(PhysicsTest, RaycastReportsNearestHitAndSeesObjectsMovedThisFrame) {
    GameObject* near = Box("near", {0, 0, 10}, {2, 2, 1}, Layer::Monster);
    Box("far", {0, 0, 20}, {2, 2, 1}, Layer::Monster);
    Box("road", {0, 0, 5}, {2, 2, 1}, Layer::Road);

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 3}, hit, 100, LayerMask::Of(Layer::Monster)));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "road");

    // Moved by game code, no step in between: found where it is now.
    near->transform().SetPosition({0, 0, 3});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Of(Layer::Monster)));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // A layer change counts too.
    near->SetLayer(Layer::Default);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Of(Layer::Monster)));
    EXPECT_EQ(hit.gameObject->name(), "far");
    // A disabled collider is gone at once.
    hit.gameObject->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Of(Layer::Monster)));
}

TEST_F(PhysicsTest, RaycastDistanceForEachShape) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        float distance;
    };
    const Case cases[] = {
        {"box turned 45 degrees",
         [](GameObject& o) {
             o.transform().SetEulerAngles({0, 45, 0});
             o.AddComponent<BoxCollider>();
         },
         10.0f - std::sqrt(0.5f)},
        {"scaled sphere",
         [](GameObject& o) {
             o.transform().SetLocalScale(glm::vec3(2.0f));
             o.AddComponent<SphereCollider>();
         },
         9.0f},
        {"capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, 9.5f},
        {"off-centre box on a body",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->SetCenter({0, 0, 1});
             Body(&o, false);
         },
         10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = world.CreateObject("shape");
        o->transform().SetPosition({0, 0, 10});
        c.build(*o);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_EQ(hit.collider, o->GetComponent<Collider>());
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, SphereCastAllReturnsEachColliderOnceNearestFirst) {
    GameObject* a = Box("a", {0, 0, 30}, {1, 1, 1}, Layer::Monster);
    GameObject* b = Box("b", {0.5f, 0, 8}, {1, 1, 1}, Layer::Monster);
    GameObject* c = Box("c", {-1, 0, 15}, {1, 1, 1}, Layer::Monster);
    Box("road", {0, 0, 12}, {1, 1, 1}, Layer::Road);
    Box("aside", {6, 0, 12}, {1, 1, 1}, Layer::Monster);

    const auto hits =
        physics.SphereCastAll({0, 0, 0}, 1.25f, {0, 0, 1}, 50, LayerMask::Of(Layer::Monster));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, b);
    EXPECT_EQ(hits[1].gameObject, c);
    EXPECT_EQ(hits[2].gameObject, a);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
}

TEST_F(PhysicsTest, OverlapSphereFindsEveryColliderWithinTheRadius) {
    GameObject* inside = Box("inside", {1, 0, 0}, {1, 1, 1}, Layer::Monster);
    GameObject* touching = Ball("touching", {0, 0, 3.4f}, 0.5f, Layer::Monster);  // surface at 2.9
    Box("outside", {5, 0, 0}, {1, 1, 1}, Layer::Monster);
    Box("other layer", {-1, 0, 0}, {1, 1, 1}, Layer::Road);
    GameObject* trigger = Ball("trigger", {0, 1, 0}, 0.5f, Layer::Monster);
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    // A body's collider counts as well.
    GameObject* walker = Box("walker", {0, 0, -2}, {1, 1, 1}, Layer::Monster);
    Body(walker, false);

    auto found = physics.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Of(Layer::Monster),
                                       QueryTriggers::Ignore);
    auto has = [&](GameObject* o) {
        return std::find(found.begin(), found.end(), o->GetComponent<Collider>()) != found.end();
    };
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(has(inside));
    EXPECT_TRUE(has(touching));
    EXPECT_TRUE(has(walker));

    found = physics.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Of(Layer::Monster),
                                  QueryTriggers::Collide);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_TRUE(has(trigger));
}

TEST_F(PhysicsTest, FallingBodyTouchesThePlaneOnceWithUpwardNormal) {
    GameObject* plane = Box("plane", {0, -0.5f, 0}, {20, 1, 20}, Layer::Road);
    auto* planeLog = plane->AddComponent<ContactLog>();
    GameObject* ball = Ball("ball", {0, 2, 0}, 0.5f);
    Body(ball);
    auto* log = ball->AddComponent<ContactLog>();

    Run(2.0f);
    ASSERT_EQ(log->hits.size(), 1u);  // resting on it afterwards is not a new touch
    const Collision& c = log->hits[0];
    EXPECT_EQ(c.gameObject, plane);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(c.contacts[0].point.x, 0.0f, 0.05f);
    EXPECT_EQ(c.contacts[0].thisCollider, ball->GetComponent<Collider>());
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    ASSERT_EQ(planeLog->hits.size(), 1u);
    EXPECT_EQ(planeLog->hits[0].gameObject, ball);
    EXPECT_NEAR(planeLog->hits[0].contacts[0].normal.y, -1.0f, 1e-3f);

    // Lifted off and dropped again: a new touch.
    ball->transform().SetPosition({0, 2, 0});
    Run(1.5f);
    EXPECT_EQ(log->hits.size(), 2u);
}

TEST_F(PhysicsTest, ExplosionForceThrowsBodiesAwayAndUpwardsWithFalloff) {
    auto make = [&](const char* name, glm::vec3 at) {
        GameObject* o = Box(name, at, {0.5f, 0.5f, 0.5f}, Layer::Monster);
        return Body(o, false);
    };
    Rigidbody* near = make("near", {1.5f, 0, 0});
    Rigidbody* far = make("far", {3.5f, 0, 0});
    Rigidbody* outside = make("outside", {6, 0, 0});
    for (Rigidbody* rb : {near, far, outside}) rb->AddExplosionForce(8000, {0, 0, 0}, 5, 1);
    world.Step(kStep);

    EXPECT_GT(near->velocity().x, 0.0f);
    EXPECT_GT(near->velocity().y, 0.0f);
    EXPECT_GT(far->velocity().x, 0.0f);
    EXPECT_GT(near->velocity().x, far->velocity().x);
    EXPECT_EQ(outside->velocity(), glm::vec3(0.0f));
    const float x0 = near->transform().position().x;
    Run(0.2f);
    EXPECT_GT(near->transform().position().x, x0);
    EXPECT_GT(near->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, FastBulletDoesNotPassThroughAThinMonster) {
    GameObject* monster = Box("monster", {0, 0, 10}, {1, 2, 0.2f}, Layer::Monster);
    Body(monster, false)->SetMass(50);
    GameObject* bullet = Ball("bullet", {0, 0, 0}, 0.1f, Layer::Bullet);
    Body(bullet, false)->SetVelocity({0, 0, 60});
    auto* log = bullet->AddComponent<ContactLog>();
    log->deactivateOnHit = true;

    float maxZ = 0.0f;
    for (int i = 0; i < 25 && bullet->activeSelf(); ++i) {
        world.Step(kStep);
        maxZ = std::max(maxZ, bullet->transform().position().z);
    }
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(log->hits[0].gameObject, monster);
    EXPECT_LT(maxZ, 10.2f);
}

TEST_F(PhysicsTest, LayerMatrixAndTriggers) {
    physics.IgnoreLayerCollision(Layer::Bullet, Layer::Bullet);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Layer::Bullet, Layer::Bullet));
    GameObject* a = Ball("a", {0, 0, 0}, 0.5f, Layer::Bullet);
    Body(a, false)->SetVelocity({0, 0, 5});
    GameObject* b = Ball("b", {0, 0, 2}, 0.5f, Layer::Bullet);
    Body(b, false)->SetVelocity({0, 0, -5});
    auto* logA = a->AddComponent<ContactLog>();
    GameObject* coin = Box("coin", {0, 0, 6}, {1, 1, 1}, Layer::Jinbi);
    coin->GetComponent<Collider>()->SetIsTrigger(true);
    auto* coinLog = coin->AddComponent<ContactLog>();

    Run(1.2f);
    EXPECT_TRUE(logA->hits.empty());               // passed through b
    EXPECT_GT(a->transform().position().z, 5.0f);  // and through the trigger
    ASSERT_EQ(coinLog->triggers.size(), 1u);
    EXPECT_EQ(coinLog->triggers[0], a);
    EXPECT_EQ(logA->triggers.size(), 1u);
}

TEST_F(PhysicsTest, ObjectDeactivatedByItsFirstContactGetsNoMore) {
    // Two monsters side by side, both met in the same step.
    GameObject* m1 = Box("m1", {-0.6f, 0, 3}, {1, 1, 1}, Layer::Monster);
    GameObject* m2 = Box("m2", {0.6f, 0, 3}, {1, 1, 1}, Layer::Monster);
    auto* log1 = m1->AddComponent<ContactLog>();
    auto* log2 = m2->AddComponent<ContactLog>();
    GameObject* bullet = Ball("bullet", {0, 0, 0}, 0.5f, Layer::Bullet);
    Body(bullet, false)->SetVelocity({0, 0, 20});
    auto* log = bullet->AddComponent<ContactLog>();
    log->deactivateOnHit = true;

    Run(0.5f);
    EXPECT_EQ(log->hits.size(), 1u);
    EXPECT_LE(log1->hits.size() + log2->hits.size(), 1u);
    EXPECT_FALSE(bullet->activeSelf());

    // Back in play elsewhere: a fresh body that touches again.
    bullet->transform().SetPosition({0, 0, 0});
    bullet->SetActive(true);
    bullet->GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
    Run(0.5f);
    EXPECT_EQ(log->hits.size(), 2u);
}

TEST_F(PhysicsTest, AnObjectSwitchedOffLeavesTheSimulationAndComesBackAsItIsNow) {
    GameObject* crate = Box("crate", {0, 0, 5}, {1, 1, 1}, Layer::Monster);
    Body(crate, false);
    const uint32_t mask = LayerMask::Of(Layer::Monster);
    RaycastHit hit;
    auto seen = [&] { return physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 50.0f, mask); };
    ASSERT_TRUE(seen());
    const size_t simulated = physics.SimulatedObjectCount();

    crate->SetActive(false);
    EXPECT_FALSE(seen());
    EXPECT_EQ(physics.SimulatedObjectCount(), simulated - 1);
    crate->transform().SetPosition({0, 0, 8});  // moved while away
    crate->SetActive(true);
    ASSERT_TRUE(seen());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // A collider switched off while its object was away stays off when it returns.
    crate->SetActive(false);
    crate->GetComponent<Collider>()->SetEnabled(false);
    crate->SetActive(true);
    EXPECT_FALSE(seen());
    crate->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(seen());
}

// A monster's death and return: its collider goes off while its body walks on, touching
// nothing; back on, it is the collider as it is now, a change made meanwhile included.
TEST_F(PhysicsTest, AColliderSwitchedOffOnAMovingBodyComesBackAsItIsNow) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> meanwhile;
        float halfDepth;  // of the returned collider along the ray
    };
    const Case cases[] = {
        {"unchanged", [](GameObject&) {}, 0.5f},
        {"resized",
         [](GameObject& o) {
             o.GetComponent<BoxCollider>()->SetSize({3, 3, 3});
         },
         1.5f},
        {"rescaled", [](GameObject& o) { o.transform().SetLocalScale(glm::vec3(2.0f)); }, 1.0f},
        {"moved centre",
         [](GameObject& o) {
             o.GetComponent<Collider>()->SetCenter({0, 0, -1});
         },
         1.5f},
    };
    const uint32_t mask = LayerMask::Of(Layer::Monster);
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        GameObject* m = Box(c.name, {x, 0, 5}, {1, 1, 1}, Layer::Monster);
        Rigidbody* rb = Body(m, false);
        RaycastHit hit;
        auto seen = [&] { return physics.Raycast({x, 0, 0}, {0, 0, 1}, hit, 50.0f, mask); };
        // Twice round, so the second return comes back to a body built before.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(seen());
            m->GetComponent<Collider>()->SetEnabled(false);
            EXPECT_FALSE(seen());
            const float z = m->transform().position().z;
            rb->SetVelocity({0, 0, 2});
            Run(0.5f);
            EXPECT_NEAR(m->transform().position().z, z + 1.0f, 0.05f);
            rb->SetVelocity({0, 0, 0});
            if (round == 0) c.meanwhile(*m);
            m->GetComponent<Collider>()->SetEnabled(true);
            ASSERT_TRUE(seen());
            EXPECT_NEAR(hit.distance, m->transform().position().z - c.halfDepth, 1e-3f);
        }
    }
}

// A body of two colliders names the one that touched, whichever place it has on the body.
TEST_F(PhysicsTest, ABodyOfTwoCollidersNamesTheOneThatTouched) {
    GameObject* floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    for (bool lowerFirst : {true, false}) {
        SCOPED_TRACE(lowerFirst ? "lower first" : "lower second");
        GameObject* o = world.CreateObject("pair");
        o->transform().SetPosition({lowerFirst ? -3.0f : 3.0f, 3, 0});
        auto add = [&](float y) {
            auto* c = o->AddComponent<BoxCollider>();
            c->SetSize({1, 1, 1});
            c->SetCenter({0, y, 0});
            return c;
        };
        BoxCollider* lower = lowerFirst ? add(0.0f) : nullptr;
        BoxCollider* upper = add(1.5f);
        if (!lowerFirst) lower = add(0.0f);
        Body(o);
        auto* log = o->AddComponent<ContactLog>();
        Run(2.0f);
        ASSERT_FALSE(log->hits.empty());
        for (const Collision& c : log->hits) {
            EXPECT_EQ(c.gameObject, floor);
            for (const ContactPoint& p : c.contacts) {
                EXPECT_EQ(p.thisCollider, lower);
                EXPECT_NE(p.thisCollider, upper);
            }
        }
    }
}

// A collider on an object a body carries is where the body took it, for the queries right after
// the step as for the next step's contacts.
TEST_F(PhysicsTest, AColliderCarriedByAMovingBodyIsFoundWhereItWasTaken) {
    GameObject* cart = Box("cart", {0, 0, 0}, {1, 1, 1});
    Body(cart, false)->SetVelocity({0, 0, 2});
    GameObject* flag = world.CreateObject("flag", cart);
    flag->SetLayer(Layer::Monster);
    flag->transform().SetLocalPosition({0, 2, 0});
    flag->AddComponent<SphereCollider>()->SetRadius(0.5f);
    const uint32_t mask = LayerMask::Of(Layer::Monster);
    for (int i = 0; i < 3; ++i) {
        Run(0.5f);
        const float z = flag->transform().position().z;
        ASSERT_GT(z, 0.9f * (i + 1));
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 2, 20}, {0, 0, -1}, hit, 50.0f, mask));
        EXPECT_EQ(hit.gameObject, flag);
        EXPECT_NEAR(hit.point.z, z + 0.5f, 1e-3f);
    }
}

// A lone collider above its object's origin (a monster's raised capsule) is the body itself.
TEST_F(PhysicsTest, ABodyOnARaisedColliderRestsOnItAndReportsItsObjectsPose) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Layer::Road);
    GameObject* walker = world.CreateObject("walker");
    walker->transform().SetPosition({0, 1, 0});
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    Rigidbody* rb = Body(walker);
    rb->SetConstraints(kFreezeRotation);
    Run(2.0f);
    EXPECT_NEAR(walker->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(rb->position().y, walker->transform().position().y, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject, walker);
    EXPECT_NEAR(hit.point.y, 1.8f, 0.05f);
    rb->MovePosition({3, 0, 0});
    EXPECT_TRUE(physics.Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject, walker);
}

TEST_F(PhysicsTest, APlaneColliderIsEndlessGroundForBodiesAndQueries) {
    GameObject* ground = world.CreateObject("ground");
    ground->transform().SetPosition({0, 1, 0});
    ground->SetLayer(Layer::Road);
    ground->AddComponent<PlaneCollider>();
    std::vector<GameObject*> balls;
    for (float x : {0.0f, 500.0f}) {
        balls.push_back(Ball("ball", {x, 3, -40}, 0.5f));
        Body(balls.back());
    }
    Run(2.0f);
    for (GameObject* b : balls) EXPECT_NEAR(b->transform().position().y, 1.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(
        physics.Raycast({200, 10, -300}, {0, -1, 0}, hit, 20.0f, LayerMask::Of(Layer::Road)));
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(physics.OverlapSphere({-70, 1.2f, 9}, 0.5f, LayerMask::Of(Layer::Road)).size(), 1u);
}

// A wall: a face 4 by 4 at x = 0 looking along +x, reaching 1 behind. What is pushed onto
// the face is held, what passes beside it is not, and what has got behind it leaves by the
// front, not by the nearer back of its box.
TEST_F(PhysicsTest, ASizedPlaneHoldsWhatPressesOnItsFaceFromItsFront) {
    GameObject* wall = world.CreateObject("wall");
    wall->transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)));
    wall->AddComponent<PlaneCollider>()->SetSize({4, 1, 4});
    const Bounds b = wall->GetComponent<PlaneCollider>()->bounds();
    EXPECT_NEAR(b.center.x, -0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
    struct Case {
        const char* what;
        glm::vec3 start;
        float push;  // along x, kept up every step
        float lowestX, highestX;
    };
    const Case cases[] = {
        {"pushed onto the face", {2, 0, 0}, -5, 0.45f, 0.55f},
        {"pushed past beside the face", {2, 0, 3}, -5, -10, -5},
        {"left behind the face, nearer its back", {-0.8f, 0, 0}, 0, 0.45f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ball = Ball("ball", c.start, 0.5f);
        Rigidbody* rb = Body(ball, false);
        for (int i = 0; i < 75; ++i) {
            rb->SetVelocity({c.push, 0, 0});
            world.Step(kStep);
        }
        const float x = ball->transform().position().x;
        EXPECT_GE(x, c.lowestX);
        EXPECT_LE(x, c.highestX);
        world.Destroy(ball);
        world.Step(kStep);
    }
}

TEST_F(PhysicsTest, CopiedTemplateGetsItsOwnBody) {
    world.resources().RegisterTemplate("bullet/ball", [](GameObject& root) {
        root.SetLayer(Layer::Bullet);
        root.AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* rb = root.AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({0, 0, 5});
    });
    GameObject* tmpl = world.resources().LoadTemplate("bullet/ball");
    ASSERT_NE(tmpl, nullptr);
    GameObject* one = world.Instantiate(*tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* two = world.Instantiate(*tmpl, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    two->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    EXPECT_EQ(physics.SimulatedObjectCount(), 2u);

    Run(1.0f);
    EXPECT_NEAR(one->transform().position().z, 5.0f, 0.05f);
    EXPECT_NEAR(one->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(two->transform().position().x, 15.0f, 0.05f);
    EXPECT_NEAR(two->transform().position().z, 0.0f, 1e-4f);
    EXPECT_EQ(tmpl->GetComponent<Rigidbody>()->velocity(), glm::vec3(0, 0, 5));

    world.Destroy(one);
    world.Step(kStep);
    EXPECT_EQ(physics.SimulatedObjectCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({15.1f, 0, -5}, {0, 0, 1}, hit, 10, LayerMask::Of(Layer::Bullet)));
    EXPECT_EQ(hit.gameObject, two);
}

}  // namespace
