// Particle projectiles through the real particle system: hits, splashes and their sounds.
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ExplodeBullet.h"
#include "game/combat/FireSystem.h"
#include "game/combat/LightningBullet.h"
#include "game/combat/NormalBullet.h"
#include "game/combat/ShootEffect.h"
#include "game/combat/Suicide.h"
#include "game/core/EventManager.h"
#include "game/core/GameLayer.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"

#include "game_combat/CombatTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

// The audio name pew matches the clip the fixture registers as "Audio/pew", and the damage of 7
// applies to each particle, not to the volley.
constexpr const char* kWeapons = R"({
 "1000": {"id":"1000","bullet":"pellet","effect":"ShootEffect.Normal","damage":7,"fireRate":2,
          "audio":"pew","effect2":"ShootEffect.Normal","damage2":7,"fireRate2":2}
})";

// Sets up a single burst at time 0 with no spread, so all particles fly along one line. At speed
// 20 for 2 s they reach 40 units. Nothing plays until Play is called.
void Particles(engine::GameObject& root, int perShot) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.05f;
    ps->main.startSpeed = 20.0f;
    ps->main.startLifetime = 2.0f;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, perShot}};
    ps->shape.angle = 0.0f;
    ps->collision.enabled = true;
    // Particles meet only these two layers, so anything they should hit must be on the Monster or
    // Road layer.
    ps->collision.collidesWith =
        GameLayer::Mask(GameLayer::Monster) | GameLayer::Mask(GameLayer::Road);
    // A particle ends at its first collision, so it can deal its damage once only; the hit counts
    // in the tests rely on this.
    ps->collision.killOnCollision = true;
}

class ParticleShots : public ::testing::Test {
  protected:
    ParticleShots() {
        world.AddSystem<engine::PhysicsWorld>();
        world.AddSystem<engine::ParticleWorld>();
        auto& res = world.resources();
        res.RegisterText("config/weaponInfo", kWeapons);
        res.RegisterText("config/CombatTuning", R"({"fireRange": 40})");
        res.RegisterText("config/Level", "[]");
        res.RegisterText("config/BossInfo", "[]");
        for (const char* name : {"pew", "explode"}) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            clip->length = 0.1f;
            res.Register<engine::AudioClip>(std::string("Audio/") + name, clip);
        }
        res.RegisterTemplate("Monster/T", [](engine::GameObject& root) {
            root.SetTag("Monster");
            root.AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f));
            root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            root.AddComponent<MonsterBase>();
        });
        for (const char* effect : {"bullet/spark", "bullet/dust"})
            res.RegisterTemplate(effect, [](engine::GameObject& root) {
                // Five seconds outlasts the 0.6 s the particle tests run, so no effect goes back
                // to the pool on its own timer while they count.
                root.AddComponent<Suicide>()->lifeTime = 5.0f;
            });
        // The list has an empty entry between spark and dust, so indexes must hold: spark is 0 and
        // dust is 2. Here res names the world's own resources, so a template may still run this
        // lambda after the constructor has returned.
        auto effects = [&res] {
            return std::vector<engine::ObjectRef>{
                engine::ObjectRef(res.LoadTemplate("bullet/spark")), engine::ObjectRef(),
                engine::ObjectRef(res.LoadTemplate("bullet/dust"))};
        };
        res.RegisterTemplate("bullet/cusp_yellow_small01",
                             [](engine::GameObject& root) { root.AddComponent<NormalBullet>(); });
        res.RegisterTemplate("bullet/pellet", [effects](engine::GameObject& root) {
            Particles(root, 3);
            root.AddComponent<NormalBullet>()->EffectsOnCollision = effects();
        });
        res.RegisterTemplate("bullet/fireball", [effects, &res](engine::GameObject& root) {
            Particles(root, 1);
            auto* b = root.AddComponent<ExplodeBullet>();
            b->EffectsOnCollision = {engine::ObjectRef(res.LoadTemplate("bullet/spark"))};
            b->SplashRadius = 3.0f;
            b->explodeAudio = res.Load<engine::AudioClip>("Audio/explode");
            (void)effects;
        });
        engine::GameObject* road = world.CreateObject("road");
        road->SetTag("StoneRoad");
        // Without this layer the particles' collision mask would let them pass through the road.
        road->SetLayer(GameLayer::Road);
        // The box is 0.5 high and centred at y -0.25, which puts its top at y 0. It runs from z
        // -10 to 50, and a monster of height 1 placed at y 0.5 rests exactly on it.
        road->transform().SetPosition({0, -0.25f, 20});
        road->AddComponent<engine::BoxCollider>()->SetSize({20, 0.5f, 60});
        // The result is dropped; the call is there so that the audio manager exists before the
        // first shot.
        AudioManager::Instance();
        manager = &MonsterManager::Instance();
        manager->maxMonsters = 100;
        fire = testing::AddTestWeapon(world);
        world.Step(0.02f);
    }

    MonsterBase* Monster(glm::vec3 at, const char* hp) {
        return testing::SpawnTestMonster(*manager, at, hp);
    }
    int Played(const std::string& clip) {
        return engine::AudioSystem::Of(world).recorder()->CountOf(clip);
    }
    // The pool is looked up by the template's name, not its path. A missing template or pool
    // counts as 0, so expecting no dust works whether or not a dust pool was ever made, but a
    // mistyped path also reads as 0.
    uint64_t Spawns(const char* templatePath) {
        const engine::GameObject* t = world.resources().LoadTemplate(templatePath);
        const SubPool* p = t ? ObjectPool::Instance().FindSubPool(t->name()) : nullptr;
        return p ? testing::SpawnsOf(*p) : 0u;
    }

    engine::World world;
    MonsterManager* manager = nullptr;
    FireSystem* fire = nullptr;
};

// Three particles at 7 damage take 21 of the 100 hit points and leave 79. Handling only one
// contact in a step would leave 93.
TEST_F(ParticleShots, ThreeParticlesTouchingAMonsterInOneStepDealThreeHitsAndPlayTheShotSound) {
    fire->OnChangeWeapon(1000);
    MonsterBase* m = Monster({0, 1, 6}, "100");
    fire->target = engine::Ref<MonsterBase>(m);
    fire->aimOver = true;
    fire->fireTiming = 1.0f;
    fire->OnFrie();
    world.Step(0.02f);  // the shot; its particles fly from the next step on
    // Firing stops before the longer run, so no second volley can add to the hits or spawns
    // counted below.
    fire->OnCeaseFrie();
    EXPECT_EQ(Played("pew"), 1);
    // Thirty steps are 0.6 s, in which a particle at speed 20 covers 12 units, well past the
    // monster at z 6.
    for (int f = 0; f < 30; ++f) world.Step(0.02f);
    EXPECT_EQ(m->Hp(), 100 - 3 * 7);
    EXPECT_EQ(Spawns("bullet/spark"), 3u);  // effect 0, one per particle, at one spot
    EXPECT_EQ(Spawns("bullet/dust"), 0u);
}

// The shot strikes the road at about (0, 0, 10). Weak and tough are some 1.4 away, inside the
// radius of 3, and far is about 7 away. Damage 10 kills the monster with 5 hit points and leaves
// 490 of 500.
TEST_F(ParticleShots, AnExplosionOnTheRoadHitsEveryMonsterAroundItAndThrowsOnlyTheDead) {
    MonsterBase* weak = Monster({1.3f, 0.5f, 10}, "5");
    MonsterBase* tough = Monster({-1.3f, 0.5f, 10}, "500");
    MonsterBase* far = Monster({7, 0.5f, 10}, "5");
    for (MonsterBase* m : {weak, tough}) m->rig->SetUseGravity(false);
    engine::GameObject* shot =
        ObjectPool::Instance().Spawn(*world.resources().LoadTemplate("bullet/fireball"));
    shot->transform().SetPosition({0, 3, 7});
    // The path runs down the middle between the two near monsters, whose boxes begin 0.8 to either
    // side, so the particle meets the road and not a monster. It has about 4.2 units to go,
    // roughly 0.2 s at speed 20.
    shot->transform().LookAt({0, 0, 10});
    shot->GetComponent<ExplodeBullet>()->damage = 10;
    // No weapon is involved and playOnAwake is off, so the burst has to be started by hand.
    shot->GetComponent<engine::ParticleSystem>()->Play();
    for (int f = 0; f < 30; ++f) world.Step(0.02f);
    EXPECT_EQ(weak->state, MonsterState::Die);
    EXPECT_TRUE(weak->rig->useGravity());
    EXPECT_EQ(tough->Hp(), 490);
    EXPECT_FALSE(tough->rig->useGravity());
    EXPECT_EQ(far->Hp(), 5);
    EXPECT_EQ(Played("explode"), 1);
}

TEST_F(ParticleShots, ALightningEffectStopsOnceItHasRunItsTime) {
    engine::GameObject* obj = world.CreateObject("lightning");
    world.Build([&] {
        Particles(*obj, 1);
        // A looping system does not stop after its 0.05 s duration, so an end to its emission must
        // come from the lightning's own delay of 1 s.
        obj->GetComponent<engine::ParticleSystem>()->main.loop = true;
        obj->AddComponent<LightningBullet>()->DestroyTimeDelay = 1.0f;
    });
    world.Step(0.02f);
    auto* lightning = obj->GetComponent<LightningBullet>();
    auto* ps = obj->GetComponent<engine::ParticleSystem>();
    MonsterBase* m = Monster({0, 1, 10}, "5");
    lightning->Fire(m->gameObject());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(lightning->target.Get(), &m->gameObject());
    for (int f = 0; f < 45; ++f) world.Step(0.02f);  // 0.9 s
    EXPECT_TRUE(ps->IsEmitting());
    // This brings the total to 1.1 s. The two checks, at 0.9 s and here, bracket the delay of 1 s
    // with a margin of several steps each way.
    for (int f = 0; f < 10; ++f) world.Step(0.02f);
    EXPECT_FALSE(ps->IsEmitting());
}

}  // namespace
}  // namespace vantrel
