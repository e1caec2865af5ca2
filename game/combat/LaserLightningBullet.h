#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

#include <vector>

namespace vantrel {

// What a copy of LaserLightningBullet carries.
struct LaserLightningBulletSettings {
    std::vector<engine::ObjectRef> linghtnings;
    int jumpNumber = 3;
    int jumpNumberMax = 3;
};

// What LaserLightningBullet gathers while it runs; a copy starts from these values.
struct LaserLightningBulletState {
    // Bolts drawn by the last Fire: midpoint, yaw (radians) and length × 1.4.
    struct Bolt {
        glm::vec3 position;
        float rotation;
        float size;
    };
    Bolt lastBolt{};
};

// Chain lightning: strikes its target, then jumps on to random live monsters.
class LaserLightningBullet : public Bullet,
                             public LaserLightningBulletSettings,
                             public engine::FreshOnCopy<LaserLightningBulletState> {
  public:
    void Awake() override;
    void Fire(engine::GameObject& startTarget, engine::GameObject& target, const BigInt& dmg);
    void Damage(engine::GameObject& target);
    void Jump(engine::GameObject& start, const BigInt& dmg);
    void Charge() { jumpNumber = jumpNumberMax; }

  private:
    engine::GameObject* SpawnCopyOfSelf();
};

}  // namespace vantrel
