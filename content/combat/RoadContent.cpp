/*
 * Registers the monsters, shots and hit effects of the combat scene as named templates, then lays
 * out the road they are used on. Each template is a callback that fills in a root object with
 * parts, physics and behaviour components, and the shot templates look up the effect templates by
 * name. BuildRoad registers them first, sets the collision matrix, then creates road, obstacle,
 * walls, monster manager and controller. Sizes and speeds come mostly from tuning keys with
 * defaults, and the manager's road limits are taken from the same values that place the walls.
 */
#include "content/combat/RoadContent.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/CollisionBullet.h"
#include "game/combat/CyclotronBullet.h"
#include "game/combat/ExplodeBullet.h"
#include "game/combat/LaserBullet.h"
#include "game/combat/LaserLightningBullet.h"
#include "game/combat/NormalBullet.h"
#include "game/combat/Suicide.h"
#include "game/core/GameLayer.h"
#include "game/data/ConfigText.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterController.h"
#include "game/monsters/MonsterManager.h"
#include "game/ui/HpBar.h"

#include <glm/gtx/quaternion.hpp>

#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::MeshShape;

// Narrows the tuning value to float. Callers that need a whole number cast the result again, which
// drops the fraction: 3.9 becomes 3.
float Tune(const char* key, double fallback) {
    return static_cast<float>(CombatTuning(key, fallback));
}

// Returns the object and not its renderer, so callers that want an unlit part fetch the
// MeshRenderer from it. Names matter where a part is looked up later, as "flash" is.
GameObject* Part(engine::World& world, GameObject& parent, const std::string& name, MeshShape shape,
                 glm::vec4 colour, glm::vec3 position, glm::vec3 scale) {
    GameObject* obj = world.CreateObject(name, &parent);
    obj->transform().SetLocalPosition(position);
    obj->AddComponent<MeshRenderer>(shape, colour)->SetMeshScale(scale);
    return obj;
}

// What sets the monster kinds apart by eye: skin colours the head and arms, cloth the body, and
// the head's shape differs per kind.
struct Look {
    glm::vec4 skin;
    glm::vec4 cloth;
    MeshShape head;
};

// A bar over the head that turns to face the camera; the boss, built three times larger,
// carries a bar three times larger.
void HitPointBar(engine::World& world, GameObject& root, MonsterBase& monster) {
    // Parented to the root, so the bar follows the monster and takes on its scale.
    GameObject* bar = world.CreateObject("hpBar", &root);
    bar->transform().SetLocalPosition({0, 2.3f, 0});
    // All three quads are renderers on the one bar object, told apart by mesh scale and offset, so
    // turning that object turns the whole bar.
    auto quad = [&](glm::vec4 colour, glm::vec3 scale, float towardsCamera) {
        auto* mesh = bar->AddComponent<MeshRenderer>(MeshShape::Quad, colour);
        mesh->SetLit(false);
        mesh->SetMeshScale(scale);
        // Each layer sits 0.01 nearer the camera than the one behind it; on the same plane they
        // would flicker through one another. This takes local -Z as the side that faces the
        // camera.
        mesh->SetMeshOffset({0, 0, -towardsCamera});
        // The quads start hidden, so the bar shows nothing until its renderers are enabled.
        mesh->SetEnabled(false);
        return engine::Ref<MeshRenderer>(mesh);
    };
    auto* hp = bar->AddComponent<HpBar>();
    hp->monster = engine::Ref<MonsterBase>(&monster);
    // Each quad is a little smaller than the one behind it, so the frame shows as a border 0.04
    // wide and the back as a thin edge round the fill.
    hp->frame = quad({0.05f, 0.05f, 0.05f, 1}, {1.34f, 0.24f, 1}, 0.0f);
    hp->back = quad({0.35f, 0.1f, 0.1f, 1}, {1.26f, 0.16f, 1}, 0.01f);
    hp->fill = quad({0.3f, 0.9f, 0.3f, 1}, {1.2f, 0.12f, 1}, 0.02f);
    // Must equal the fill quad's own width of 1.2 above.
    hp->width = 1.2f;
}

// Kind is the behaviour component to attach, and it must convert to MonsterBase for the bar.
// Everything else is shared, so the kinds differ here in component, clip names and look.
template <class Kind>
void BuildMonster(engine::World& world, GameObject& root, const char* walk, const char* die,
                  const Look& look) {
    root.SetTag("Monster");
    root.SetLayer(GameLayer::Monster);
    Part(world, root, "body", MeshShape::Capsule, look.cloth, {0, 0.8f, 0}, {0.7f, 0.9f, 0.5f});
    Part(world, root, "head", look.head, look.skin, {0, 1.55f, 0}, glm::vec3(0.45f));
    Part(world, root, "armL", MeshShape::Box, look.skin, {-0.45f, 1.05f, 0.25f},
         {0.15f, 0.15f, 0.6f});
    Part(world, root, "armR", MeshShape::Box, look.skin, {0.45f, 1.05f, 0.25f},
         {0.15f, 0.15f, 0.6f});
    auto* col = root.AddComponent<engine::CapsuleCollider>();
    col->SetRadius(Tune("monsterRadius", 0.5));
    col->SetHeight(Tune("monsterHeight", 1.8));
    // Half of the default height of 1.8, which puts the capsule's foot at the root's origin, so a
    // monster placed at y 0 stands on the road. Height and centre belong together.
    col->SetCenter({0, 0.9f, 0});
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(Tune("monsterMass", 60.0));
    // Without this, contacts with other monsters or the obstacle would tip the capsule over.
    body->SetConstraints(engine::kFreezeRotation);
    auto* anim = root.AddComponent<engine::Animation>();
    anim->AddClip(walk, 1.0f, engine::WrapMode::Loop);
    anim->AddClip(die, 1.2f, engine::WrapMode::Once);
    // Added after the collider, body and animation, so these are already on the root when the
    // monster component arrives.
    auto* monster = root.AddComponent<Kind>();
    HitPointBar(world, root, *monster);
}

// The common base of the short-lived effects: an unlit ball, so its colour doesn't depend on the
// scene's light, and a Suicide component carrying the lifetime.
void EffectTemplate(engine::World& world, GameObject& root, glm::vec4 colour, float size) {
    root.SetLayer(GameLayer::Bullet);
    Part(world, root, "flash", MeshShape::Sphere, colour, {0, 0, 0}, glm::vec3(size))
        ->GetComponent<MeshRenderer>()
        ->SetLit(false);
    root.AddComponent<Suicide>()->lifeTime = Tune("effectLife", 0.6);
}

// A hit: a short flash and a spray of sparks thrown back towards the shooter and up.
void SparkTemplate(engine::World& world, GameObject& root, glm::vec4 colour, float size,
                   int sparks) {
    EffectTemplate(world, root, colour, size);
    // Depends on the call above having made the part named "flash". Alpha 0.6 lets the sparks show
    // through it.
    if (engine::GameObject* flash = root.Find("flash"))
        flash->GetComponent<MeshRenderer>()->SetColor({colour.r, colour.g, colour.b, 0.6f});
    // Turning the forward axis by -150 degrees about X gives (0, 0.5, -0.87): back along -Z and 30
    // degrees above level. The wide cone below spreads the sparks round that direction.
    root.transform().SetEulerAngles({-150.0f, 0.0f, 0.0f});
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.05f;
    // With the burst at time zero, the sparks are gone after 0.35, well inside the effect's
    // default life of 0.6.
    ps->main.startLifetime = 0.35f;
    ps->main.startSpeed = 7.0f;
    ps->main.startSize = 0.16f;
    ps->main.startColor = colour;
    ps->main.gravityModifier = 1.5f;
    // Matches the burst count below, so no spark of the burst is dropped for lack of room.
    ps->main.maxParticles = sparks;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, sparks}};
    ps->shape.angle = 60.0f;
    ps->renderer.lengthScale = 0.03f;
}

// Called while a shot template is being filled in, so the hit templates must be registered by
// then.
std::vector<engine::ObjectRef> Effects(engine::World& world) {
    // Effect 0 on monsters, 1 unused, 2 on the road.
    engine::Resources& res = world.resources();
    // The second slot has to hold something so that the road effect stays at index 2.
    return {engine::ObjectRef(res.LoadTemplate("bullet/hit_spark")),
            engine::ObjectRef(res.LoadTemplate("bullet/hit_spark")),
            engine::ObjectRef(res.LoadTemplate("bullet/hit_dust"))};
}

// One particle per shot, fired along the muzzle's facing; it ends on its first touch of a
// monster or the road (the obstacle lets shots pass).
void ShotParticles(GameObject& root, glm::vec4 colour) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    // Nothing is emitted when the object appears; the shot leaves when the system is played.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.05f;
    ps->main.startLifetime = Tune("particleLife", 2.0);
    // With the defaults a particle can cover 45 * 2 = 90 units, more than the road's length of 60,
    // so it does not run out before the far end.
    ps->main.startSpeed = Tune("particleSpeed", 45.0);
    ps->main.startSize = 0.45f;
    ps->main.startColor = colour;
    // Each burst emits one particle; the room for four lets earlier shots stay in flight while new
    // ones are fired.
    ps->main.maxParticles = 4;
    ps->renderer.lengthScale = 0.035f;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 1}};
    // A cone of zero degrees, so shots go straight with no spread.
    ps->shape.angle = 0.0f;
    ps->collision.enabled = true;
    // The obstacle and the unseen walls are left out of the mask, so shots fired from behind the
    // obstacle reach the monsters.
    ps->collision.collidesWith =
        GameLayer::Mask(GameLayer::Monster) | GameLayer::Mask(GameLayer::Road);
    ps->collision.killOnCollision = true;
}

// A fading streak behind a shot that flies as an object.
void Trail(GameObject& root, glm::vec4 colour, float seconds, float width) {
    auto* trail = root.AddComponent<engine::TrailRenderer>();
    trail->time = seconds;
    trail->startWidth = width;
    trail->endWidth = 0.0f;
    trail->startColor = colour;
    // Keeps the colour and drops only the alpha, so the tail turns transparent and not dark.
    trail->endColor = {colour.r, colour.g, colour.b, 0.0f};
    // Limits how many points the streak holds: a brass bullet at 40 a second with a 0.1 second
    // trail leaves 4 units, or about 20 points.
    trail->minVertexDistance = 0.2f;
}

// Sets up what the object-based and particle shots share and returns the typed component, so the
// caller can fill in the fields its own kind adds.
template <class B>
B* ShotBase(engine::World& world, GameObject& root, glm::vec4 colour, glm::vec3 scale) {
    root.SetLayer(GameLayer::Bullet);
    Part(world, root, "shape", MeshShape::Sphere, colour, {0, 0, 0}, scale);
    B* bullet = root.AddComponent<B>();
    bullet->EffectsOnCollision = Effects(world);
    // The callers below overwrite this with their own flight time; it remains for a kind that sets
    // none.
    bullet->DestroyTimeDelay = Tune("hitEffectDelay", 1.0);
    return bullet;
}

void ParticleShot(engine::World& world, const std::string& name, glm::vec4 colour, int kind) {
    // Colour and kind are captured by value because the callback can run after this function has
    // returned. The world is captured by reference and so must outlive the registered template.
    world.resources().RegisterTemplate("bullet/" + name, [&world, colour, kind](GameObject& root) {
        ShotParticles(root, colour);
        if (kind == 0) {
            // Replaces the delay from ShotBase with the particle's life, so the two run for the
            // same time.
            ShotBase<NormalBullet>(world, root, colour, glm::vec3(0.2f))->DestroyTimeDelay =
                Tune("particleLife", 2.0);
        } else if (kind == 1) {
            auto* b = ShotBase<ExplodeBullet>(world, root, colour, glm::vec3(0.35f));
            b->SplashRadius = Tune("explodeRadius", 3.0);
            b->DestroyTimeDelay = Tune("particleLife", 2.0);
            // The sound is optional: without the asset the clip is left unset and the shot still
            // works.
            if (world.resources().Exists("Audio/explode"))
                b->explodeAudio = world.resources().Load<engine::AudioClip>("Audio/explode");
        } else {
            auto* b = ShotBase<AbsorbExplodeBullet>(world, root, colour, glm::vec3(0.35f));
            b->SplashRadius = Tune("explodeRadius", 3.0);
            b->DestroyTimeDelay = Tune("particleLife", 2.0);
        }
    });
}

void BulletShot(engine::World& world) {
    world.resources().RegisterTemplate("bullet/bullet_brass", [&world](GameObject& root) {
        auto* b =
            ShotBase<CollisionBullet>(world, root, {1.0f, 0.8f, 0.3f, 1}, {0.18f, 0.18f, 0.6f});
        b->bulletSpeed = Tune("bulletSpeed", 40.0);
        // At the default speed of 40 a bullet gets 3 * 40 = 120 units of flight, twice the road's
        // length.
        b->DestroyTimeDelay = Tune("bulletLife", 3.0);
        b->MuzzleFlare = engine::ObjectRef(world.resources().LoadTemplate("bullet/muzzle_flare"));
        Trail(root, {1.0f, 0.85f, 0.4f, 0.9f}, 0.1f, 0.18f);
        root.AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
        auto* body = root.AddComponent<engine::Rigidbody>();
        // Without gravity the bullet keeps its height along the road and does not drop in flight.
        body->SetUseGravity(false);
        // Tiny beside a monster's default mass of 60, so the impact itself hardly pushes the
        // target.
        body->SetMass(0.05f);
    });
}

void MissileShot(engine::World& world, const std::string& name, glm::vec4 colour) {
    world.resources().RegisterTemplate("bullet/" + name, [&world, colour](GameObject& root) {
        auto* b = ShotBase<CyclotronBullet>(world, root, colour, {0.2f, 0.2f, 0.6f});
        b->bulletSpeed = Tune("missileSpeed", 18.0);
        b->turn = Tune("missileTurn", 8.0);
        b->LaunchForce = Tune("missileLaunchForce", 6.0);
        b->turnSpaceRadius = Tune("missileTurnRadius", 2.0);
        b->SplashRadius = Tune("missileSplashRadius", 2.5);
        // Five seconds at the default speed of 18 gives 90 units of path, which leaves some over
        // for curving towards a target.
        b->DestroyTimeDelay = Tune("missileLife", 5.0);
        // Set behind the body, which is 0.6 long and reaches back to -0.3; the ball is centred at
        // -0.35 and sticks out to -0.46, so it shows as exhaust when the missile flies along +Z.
        Part(world, root, "flame", MeshShape::Sphere, {1.0f, 0.7f, 0.2f, 1}, {0, 0, -0.35f},
             glm::vec3(0.22f))
            ->GetComponent<MeshRenderer>()
            ->SetLit(false);
        // Half a second at speed 18 draws a streak of about 9 units, longer and wider than the
        // bullet's.
        Trail(root, {0.85f, 0.85f, 0.8f, 0.7f}, 0.5f, 0.3f);
        root.AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(1.0f);
    });
}

void LaserShot(engine::World& world, const std::string& name, glm::vec4 colour) {
    world.resources().RegisterTemplate("bullet/" + name, [&world, colour](GameObject& root) {
        // Lasers don't go through ShotBase, since they have no flying ball, collider or body, so
        // the layer is set here.
        root.SetLayer(GameLayer::Bullet);
        Part(world, root, "glow", MeshShape::Cylinder, colour, {0, 0, 0}, glm::vec3(0.1f));
        auto* line = root.AddComponent<engine::LineRenderer>();
        // A beam is a single segment, and its two points must exist before anything can move them.
        line->SetPositionCount(2);
        line->startWidth = 0.12f;
        line->endWidth = 0.06f;
        line->startColor = colour;
        // The far end is narrower and more transparent, so the beam thins out with distance.
        line->endColor = glm::vec4(colour.r, colour.g, colour.b, 0.4f);
        auto* b = root.AddComponent<LaserBullet>();
        // One entry only, at index 0, the slot for monsters; the flying shots carry a second
        // effect for the road.
        b->EffectsOnCollision = {
            engine::ObjectRef(world.resources().LoadTemplate("bullet/hit_spark"))};
        b->widthMax = Tune("laserWidth", 2.5);
        b->AppearSpeed = Tune("laserAppearSpeed", 4.0);
        b->DestroyTimeDelay = Tune("hitEffectDelay", 1.0);
    });
}

void ChainShot(engine::World& world, const std::string& name, glm::vec4 colour) {
    world.resources().RegisterTemplate("bullet/" + name, [&world, colour](GameObject& root) {
        root.SetLayer(GameLayer::Bullet);
        // This root gets no shape, line or collider of its own: what is seen of the chain comes
        // from the bolt effects listed below.
        auto* b = root.AddComponent<LaserLightningBullet>();
        b->EffectsOnCollision = {
            engine::ObjectRef(world.resources().LoadTemplate("bullet/hit_spark"))};
        b->linghtnings = {engine::ObjectRef(world.resources().LoadTemplate("bullet/bolt"))};
        // The tuning value is a float, and the cast drops any fraction, so 3.9 jumps count as 3.
        b->jumpNumber = static_cast<int>(Tune("chainJumps", 3));
        b->DestroyTimeDelay = Tune("hitEffectDelay", 1.0);
        (void)colour;
    });
}

}  // namespace

void RegisterCombatTemplates(engine::World& world) {
    engine::Resources& res = world.resources();
    // The first template stands for the whole set: once it exists the rest are taken as
    // registered, so repeated calls do nothing. It therefore has to stay part of this function.
    if (res.Exists("Monster/Zombie")) return;
    res.RegisterTemplate("Monster/Zombie", [&world](GameObject& root) {
        BuildMonster<Zombie>(world, root, "zombie_walk", "zombie_die",
                             {{0.45f, 0.7f, 0.4f, 1}, {0.35f, 0.3f, 0.5f, 1}, MeshShape::Sphere});
    });
    res.RegisterTemplate("Monster/Mummy", [&world](GameObject& root) {
        BuildMonster<Mummy>(world, root, "mummy_walk", "mummy_die",
                            {{0.9f, 0.85f, 0.7f, 1}, {0.8f, 0.75f, 0.6f, 1}, MeshShape::Box});
    });
    res.RegisterTemplate("Monster/Orc", [&world](GameObject& root) {
        BuildMonster<Orc>(world, root, "orc_walk", "orc_die",
                          {{0.3f, 0.55f, 0.2f, 1}, {0.45f, 0.25f, 0.1f, 1}, MeshShape::Cylinder});
    });
    res.RegisterTemplate("bullet/hit_spark", [&world](GameObject& root) {
        // Eight sparks, which sets both the burst and the particle limit.
        SparkTemplate(world, root, {1.0f, 0.8f, 0.3f, 1}, 0.5f, 8);
    });
    res.RegisterTemplate("bullet/hit_dust", [&world](GameObject& root) {
        EffectTemplate(world, root, {0.6f, 0.55f, 0.5f, 1}, 0.5f);
    });
    res.RegisterTemplate("bullet/muzzle_flare", [&world](GameObject& root) {
        EffectTemplate(world, root, {1.0f, 0.9f, 0.5f, 1}, 0.25f);
    });
    res.RegisterTemplate("bullet/bolt", [&world](GameObject& root) {
        EffectTemplate(world, root, {0.6f, 0.8f, 1.0f, 1}, 0.3f);
        // One flat streak along the link; the chain sets its angle and length per strike.
        auto* ps = root.AddComponent<engine::ParticleSystem>();
        ps->main.loop = false;
        ps->main.duration = 0.05f;
        // The same key as the effect's own lifetime, so the streak and the object holding it end
        // together.
        ps->main.startLifetime = Tune("effectLife", 0.6);
        // With no speed the streak stays where it is placed and does not fly off along the link.
        ps->main.startSpeed = 0.0f;
        ps->main.startColor = {0.6f, 0.8f, 1.0f, 1};
        ps->main.maxParticles = 1;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, 1}};
    });
    // The last argument picks the behaviour: 0 a plain hit, 1 an explosion, anything else the
    // absorbing explosion. The names, with "bullet/" in front, are the keys used to load the
    // shots.
    ParticleShot(world, "cusp_yellow_small01", {1.0f, 0.9f, 0.2f, 1}, 0);
    ParticleShot(world, "explode_fire", {1.0f, 0.4f, 0.1f, 1}, 1);
    ParticleShot(world, "absorb_dark", {0.4f, 0.1f, 0.6f, 1}, 2);
    BulletShot(world);
    MissileShot(world, "missile_green", {0.3f, 0.9f, 0.3f, 1});
    MissileShot(world, "missile_gold", {1.0f, 0.8f, 0.1f, 1});
    LaserShot(world, "laser_red", {1.0f, 0.1f, 0.1f, 1});
    LaserShot(world, "laser_red_super", {1.0f, 0.5f, 0.5f, 1});
    ChainShot(world, "chain_blue", {0.3f, 0.5f, 1.0f, 1});
    ChainShot(world, "chain_white", {0.9f, 0.9f, 1.0f, 1});
}

namespace {

// The box `size` round `centre` as the face of it that looks `inward` (an axis), a sized plane
// reaching the box's depth behind it: a capsule pressing on a box costs a convex test with a
// penetration search every step, on a plane a fraction of that. The walls reach into each
// other, so nothing gets round a face's edge.
GameObject* Wall(engine::World& world, const char* name, glm::vec3 centre, glm::vec3 size,
                 glm::vec3 inward) {
    GameObject* wall = world.CreateObject(name);
    wall->SetLayer(GameLayer::Wall);
    // For a unit axis this picks the size along it. WallLeft looks along +X with a size of 2
    // there, so the centre moves 1 inward: from x -7 to the road's edge at -6 with the default
    // width of 12.
    const float depth = glm::dot(glm::abs(inward), size);
    wall->transform().SetPosition(centre + inward * (depth * 0.5f));
    // The plane faces +Y before it is turned. The walls' inward axes are level, at right angles to
    // that, so the rotation between the two is well defined.
    const glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), inward);
    wall->transform().SetRotation(turn);
    // Finds how far the box extends along each of the plane's own turned axes; the absolute value
    // drops the sign that turning brings in. For WallLeft the plane's X ends up vertical and takes
    // the wall height, while its Z keeps the wall's length.
    const auto across = [&](glm::vec3 axis) { return glm::dot(glm::abs(turn * axis), size); };
    wall->AddComponent<engine::PlaneCollider>()->SetSize(
        {across({1, 0, 0}), depth, across({0, 0, 1})});
    return wall;
}

}  // namespace

// Can be called for each scene, since registration is skipped once done. The order inside matters:
// templates and layer rules are in place before the first collider or monster source is created.
void BuildRoad(engine::World& world, int sceneIndex) {
    RegisterCombatTemplates(world);
    // In a world without physics the layer rules are skipped and the scene is still built.
    if (auto* physics = world.GetSystem<engine::PhysicsWorld>())
        GameLayer::SetCollisionMatrix(*physics);
    world.Build([&] {
        const float startZ = Tune("roadStartZ", 8.0);
        const float endZ = Tune("roadEndZ", 60.0);
        const float width = Tune("roadWidth", 12.0);
        // One ground colour per level scene, so the three scenes look apart.
        static const glm::vec4 kGround[3] = {
            {0.45f, 0.42f, 0.38f, 1}, {0.55f, 0.48f, 0.33f, 1}, {0.35f, 0.38f, 0.42f, 1}};
        GameObject* road = world.CreateObject("StoneRoad");
        road->SetTag("StoneRoad");
        road->SetLayer(GameLayer::Road);
        // The road runs from startZ - 8 to endZ: with the defaults the centre is at 30 and the
        // length 60, so it covers z 0 to 60. Being 0.5 thick and centred at -0.25, its top lies at
        // y 0.
        road->transform().SetPosition({0, -0.25f, (startZ + endZ) * 0.5f - 4.0f});
        // The double remainder keeps the index in 0-2 for negative scenes too: -1 gives 2, and 4
        // gives 1.
        road->AddComponent<MeshRenderer>(MeshShape::Box, kGround[((sceneIndex % 3) + 3) % 3])
            ->SetMeshScale({width, 0.5f, endZ - startZ + 8.0f});
        road->AddComponent<engine::BoxCollider>()->SetSize({width, 0.5f, endZ - startZ + 8.0f});

        GameObject* start = world.CreateObject("StartLocation");
        start->SetTag("StartLocation");
        // With the defaults this is 2 units short of the road's far end at 60, just inside the end
        // wall.
        start->transform().SetPosition({0, 0.1f, Tune("startLocationZ", 58.0)});

        GameObject* obstacle = world.CreateObject("Obstacle");
        obstacle->SetLayer(GameLayer::Obstacle);
        obstacle->transform().SetPosition({0, 1.0f, Tune("obstacleZ", 4.5)});
        obstacle->AddComponent<MeshRenderer>(MeshShape::Box, glm::vec4(0.5f, 0.35f, 0.2f, 1))
            ->SetMeshScale({width, 0.6f, 0.5f});
        // Much taller than the visible bar of 0.6: the collider fills y 0 to 2, so monsters cannot
        // pass under or step over what they see.
        obstacle->AddComponent<engine::BoxCollider>()->SetSize({width, 2.0f, 0.5f});

        // Unseen walls along both sides and across the far end, and a barricade above and
        // behind the obstacle that reaches into them, so a crowd pressing on the obstacle
        // cannot squeeze one of its monsters round its end or over it. Thick and tall enough
        // that a boss standing on other monsters' heads is still held.
        const float roadLength = endZ - startZ + 8.0f;
        // Worked out from the road as placed, so the walls follow when the road's position or
        // length changes.
        const float roadNearZ = road->transform().position().z - roadLength * 0.5f;
        const float roadFarZ = roadNearZ + roadLength;
        // Also sets the barricade: the obstacle is 0.5 deep, so its far face, and the barricade's,
        // lies at 4.5 + 0.25 = 4.75.
        const float obstacleZ = obstacle->transform().position().z;
        const float wallHeight = Tune("wallHeight", 10.0);
        const float wallThickness = Tune("wallThickness", 2.0);
        // Walls start 0.5 below the road's top, leaving no gap at the foot: with the default
        // height of 10 they span y -0.5 to 9.5.
        const float wallY = wallHeight * 0.5f - 0.5f;
        // Puts the inner face exactly on the road's edge: with the defaults the centre is at 7 and
        // the face at 6.
        const float sideX = (width + wallThickness) * 0.5f;
        // One thickness more at each end, so the side walls overlap the end wall at the corner.
        const float sideLength = roadFarZ - roadNearZ + 2.0f * wallThickness;
        const float sideZ = (roadNearZ + roadFarZ) * 0.5f;
        Wall(world, "WallLeft", {-sideX, wallY, sideZ}, {wallThickness, wallHeight, sideLength},
             {1, 0, 0});
        Wall(world, "WallRight", {sideX, wallY, sideZ}, {wallThickness, wallHeight, sideLength},
             {-1, 0, 0});
        Wall(world, "WallEnd", {0, wallY, roadFarZ + wallThickness * 0.5f},
             {width + 2.0f * wallThickness, wallHeight, wallThickness}, {0, 0, -1});
        // The road's top as endless ground: an upright capsule on a box costs a full
        // convex test every step, on a plane almost nothing; the walls keep monsters over the
        // road.
        GameObject* ground = world.CreateObject("Ground");
        // On the wall layer, not the road's, so particle shots ignore this plane and hit the
        // road's box, whose top is at the same height.
        ground->SetLayer(GameLayer::Wall);
        ground->transform().SetPosition({0, 0, sideZ});
        ground->AddComponent<engine::PlaneCollider>();
        // Its face towards the monsters is the obstacle's.
        Wall(world, "Barricade", {0, wallY, obstacleZ + 0.25f - wallThickness * 0.5f},
             {width + 2.0f * wallThickness, wallHeight, wallThickness}, {0, 0, 1});

        GameObject* managerObj = world.CreateObject("MonsterManager");
        auto* manager = managerObj->AddComponent<MonsterManager>();
        manager->startLocation = start->ref();
        // The default of 4 stays within the road's half width of 6, which leaves room for a
        // monster's radius of 0.5 before the side walls.
        manager->horizontalRandom = Tune("horizontalRandom", 4.0);
        manager->maxMonsters = static_cast<int>(Tune("maxMonsters", 30));
        manager->beyond.span = static_cast<int>(Tune("beyondSpan", 5));
        manager->beyond.hpGrowthPercent = static_cast<int>(Tune("beyondHpGrowthPercent", 150));
        manager->beyond.hpCapPercent = static_cast<int>(Tune("beyondHpCapPercent", 300));
        // Filled by position, so the order of the fields counts. Half width, obstacle and far end
        // are the values the walls were built from, which keeps the manager's limits and the
        // physical ones in step.
        manager->road = {true, width * 0.5f, 0.0f, obstacleZ, roadFarZ};

        GameObject* driver = world.CreateObject("MonsterController");
        auto* controller = driver->AddComponent<MonsterController>();
        // Tuning values are numbers, so the switch is stored as one: zero turns it off and
        // anything else turns it on.
        controller->automatic = Tune("automatic", 1) != 0.0f;
        controller->cycle = Tune("cycle", 1.2);
    });
}

}  // namespace vantrel::content
