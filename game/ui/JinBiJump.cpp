/*
 * Takes one coin through two stages: a hop with a spin where it appears, then, after a delay, a
 * flight towards the gold counter. InitPool, InitPoolRand and Jump all go through Hop, which books
 * MoveTo by name. MoveTo turns the counter's screen point into a world point over the road and
 * starts two tweens: the shorter one hides the coin, the longer one gives it back to JinBiPool.
 */
#include "game/ui/JinBiJump.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayer.h"
#include "game/services/AudioManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/JinBiPool.h"

namespace vantrel {

namespace tw = engine::tween;

namespace {
constexpr uint32_t kRoadMask = GameLayer::Mask(GameLayer::Road);
constexpr float kRayLength = 300.0f;
}  // namespace

namespace {
// The gold figure's screen point, a little below its centre; none before the counters exist.
bool CounterPoint(glm::vec3& out) {
    CommonManager* common = CommonManager::instance.Get();
    engine::ui::Text* figure = common ? common->jinbi.Get() : nullptr;
    // On failure out is left untouched, so MoveTo falls back on the point taken in Awake, or on
    // zero if there was none then either.
    if (!figure) return false;
    out = figure->transform().position() - glm::vec3(0.0f, 10.0f, 0.0f);
    return true;
}
}  // namespace

void JinBiJump::Awake() {
    CounterPoint(jinbiTrans);
}

void JinBiJump::InitPool() {
    Jump(glm::vec3(0.0f));
}

void JinBiJump::InitPoolRand() {
    engine::Random& random = world().random();
    Hop({random.Range(-3.0f, 3.0f), 0.0f, random.Range(-3.0f, 3.0f)}, 2.0f);
}

void JinBiJump::Jump(glm::vec3 rand) {
    Hop(rand, 2.5f);
}

// The hop starts from the current position, so the caller must place the coin before calling
// InitPool, InitPoolRand or Jump.
void JinBiJump::Hop(glm::vec3 rand, float flightDelaySec) {
    engine::Transform& t = transform();
    const float yaw = static_cast<float>(world().random().Range(0, 360));
    t.SetEulerAngles({0.0f, yaw, 0.0f});
    tw::Jump(t, t.position() + rand, 5.0f, 1, 0.7f);
    // Two turns fast, then a slower settling turn: with yaw 90 the targets are 810 and then 270
    // degrees. Together they last 3.5 s, longer than either flight delay, so the coin is still
    // turning when MoveTo starts.
    tw::MakeSequence()
        .Append(tw::Rotate(t, {0.0f, yaw + 720.0f, 0.0f}, 1.0f, tw::RotateMode::FastBeyond360))
        .Append(tw::Rotate(t, {0.0f, yaw + 180.0f, 0.0f}, 2.5f, tw::RotateMode::FastBeyond360))
        .SetTarget(gameObject());
    Invoke("MoveTo", flightDelaySec, [this] { MoveTo(); });
}

void JinBiJump::MoveTo() {
    // Drops the booked call, so that calling MoveTo directly does not lead to a second flight
    // later.
    CancelInvoke("MoveTo");
    SetTrail(true);
    // Taken again now: the window may have changed shape since the coin was made.
    CounterPoint(jinbiTrans);
    // Without a camera, physics or a road hit within the ray's length, the coin flies to the world
    // origin.
    glm::vec3 target(0.0f);
    engine::Camera* cam = engine::Camera::Main(world());
    engine::PhysicsWorld* physics = world().GetSystem<engine::PhysicsWorld>();
    if (cam && physics) {
        const engine::Ray ray = cam->ScreenPointToRay({jinbiTrans.x, jinbiTrans.y});
        engine::RaycastHit hit;
        if (physics->Raycast(ray.origin, ray.direction, hit, kRayLength, kRoadMask))
            target = hit.point - 2.0f * cam->transform().forward();
    }
    const engine::ObjectRef self = gameObject().ref();
    tw::Move(transform(), target, 0.5f).OnComplete([self] {
        if (engine::GameObject* coin = self.Get())
            if (JinBiPool* pool = JinBiPool::instance.Get()) pool->RecycleMonsterToPool(*coin);
    });
    // The coin vanishes with the counter's bounce, before its move ends.
    const glm::vec3 scale = transform().localScale();
    // Scaling to the size it already has changes nothing visible; the tween serves as a 0.3 s
    // timer. The trail is switched off here so that a reused coin does not start its next hop with
    // it on.
    tw::Scale(transform(), scale, 0.3f).OnComplete([self] {
        engine::GameObject* coin = self.Get();
        if (!coin) return;
        if (auto* jump = coin->GetComponent<JinBiJump>()) jump->SetTrail(false);
        if (CommonManager* common = CommonManager::instance.Get()) common->MoneyJBEffect();
        if (AudioManager* audio = AudioManager::Existing()) audio->PlayGoldGet("jinbiGet");
        coin->SetActive(false);
    });
}

void JinBiJump::SetTrail(bool on) {
    if (engine::TrailRenderer* t = trail.Get()) t->emitting = on;
}

}  // namespace vantrel
