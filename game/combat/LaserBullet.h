#pragma once
#include "game/combat/Bullet.h"

#include <vector>

namespace engine {
class LineRenderer;
}  // namespace engine

namespace vantrel {

// A beam under the weapon's muzzle that pierces every monster along it once per shot.
class LaserBullet : public Bullet {
  public:
    engine::Ref<engine::LineRenderer> line;
    bool isRun = false;
    float widthMax = 2.5f;
    float AppearSpeed = 1.0f;
    float appearProgress = 0.0f;
    float heat = 0.0f;
    LaserBullet() = default;
    LaserBullet(const LaserBullet& other);
    void Awake() override;
    void Update() override;
    void Damage();
    void Fire();
    void Stop() { isRun = false; }

  private:
    std::vector<engine::RaycastHit> hits;  // kept between shots
};

}  // namespace vantrel
