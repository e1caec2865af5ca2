#pragma once
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "game/core/IReusable.h"

namespace vantrel {

// What a copy of Suicide carries.
struct SuicideSettings {
    float lifeTime = 1.0f;
};

// What Suicide gathers while it runs; a copy starts from these values.
struct SuicideState {
    float timing = 0.0f;
};

// Returns a pooled effect after lifeTime (plus up to one frame).
class Suicide : public engine::Component,
                public IReusable,
                public SuicideSettings,
                public engine::FreshOnCopy<SuicideState> {
  public:
    Suicide() = default;
    void Spawn() override { timing = lifeTime; }
    void UnSpawn() override {}
    void Update() override;
};

}  // namespace vantrel
