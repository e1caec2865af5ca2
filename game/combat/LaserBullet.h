#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

#include <vector>

namespace engine {
class LineRenderer;
}  // namespace engine

namespace vantrel {

// What a copy of LaserBullet carries.
struct LaserBulletSettings {
    float widthMax = 2.5f;
    float AppearSpeed = 1.0f;
};

// What LaserBullet gathers while it runs; a copy starts from these values.
struct LaserBulletState {
    engine::Ref<engine::LineRenderer> line;
    bool isRun = false;
    float appearProgress = 0.0f;
    float heat = 0.0f;
};

// LaserBullet's own run-time bookkeeping; a copy starts from these values.
struct LaserBulletOwnState {
    LaserBulletOwnState() { hits.reserve(BulletSharedState::kHitRoom); }
    std::vector<engine::RaycastHit> hits;  // kept between shots
};

// A beam under the weapon's muzzle that pierces every monster along it once per shot.
class LaserBullet : public Bullet,
                    public LaserBulletSettings,
                    public engine::FreshOnCopy<LaserBulletState>,
                    private engine::FreshOnCopy<LaserBulletOwnState> {
  public:
    LaserBullet() = default;
    void Awake() override;
    void Update() override;
    void Damage();
    void Fire();
    void Stop() { isRun = false; }
};

}  // namespace vantrel
