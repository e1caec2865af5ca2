#pragma once
#include "engine/core/Component.h"
#include "game/core/IReusable.h"

namespace vantrel {

// Returns a pooled effect after lifeTime (plus up to one frame).
class Suicide : public engine::Component, public IReusable {
  public:
    float lifeTime = 1.0f;
    float timing = 0.0f;
    Suicide() = default;
    Suicide(const Suicide& other) : engine::Component(other), lifeTime(other.lifeTime) {}
    void Spawn() override { timing = lifeTime; }
    void UnSpawn() override {}
    void Update() override;
};

}  // namespace vantrel
