#pragma once
#include "game/combat/Bullet.h"

#include <vector>

namespace vantrel {

// Chain lightning: strikes its target, then jumps on to random live monsters.
class LaserLightningBullet : public Bullet {
  public:
    std::vector<engine::ObjectRef> linghtnings;
    int jumpNumber = 3;
    int jumpNumberMax = 3;
    LaserLightningBullet() = default;
    LaserLightningBullet(const LaserLightningBullet& other);
    void Awake() override;
    void Fire(engine::GameObject& startTarget, engine::GameObject& target, const BigInt& dmg);
    void Damage(engine::GameObject& target);
    void Jump(engine::GameObject& start, const BigInt& dmg);
    void Charge() { jumpNumber = jumpNumberMax; }
    // Bolts drawn by the last Fire: midpoint, yaw (radians) and length × 1.4.
    struct Bolt {
        glm::vec3 position;
        float rotation;
        float size;
    };
    Bolt lastBolt{};

  private:
    engine::GameObject* SpawnCopyOfSelf();
};

}  // namespace vantrel
