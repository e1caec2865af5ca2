#pragma once
// Idle gold coins for the kill bursts, so a burst does not create and destroy objects. At most
// 15 idle coins are kept; surplus returns are destroyed.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

#include <vector>

namespace vantrel {

// What a copy of JinBiPool carries.
struct JinBiPoolSettings {
    engine::ObjectRef jinbi;  // coin template (scene)
};

// What JinBiPool gathers while it runs; a copy starts from these values.
struct JinBiPoolState {
    std::vector<engine::ObjectRef> jinbiPool;          // idle coins, top at the back
    std::vector<engine::ObjectRef> activeMonsterList;  // coins handed out
};

// JinBiPool's own run-time bookkeeping; a copy starts from these values.
struct JinBiPoolOwnState {
    bool enabledOnce_ = false;
};

class JinBiPool : public engine::Component,
                  public JinBiPoolSettings,
                  public engine::FreshOnCopy<JinBiPoolState>,
                  private engine::FreshOnCopy<JinBiPoolOwnState> {
  public:
    static engine::WorldInstance<JinBiPool> instance;
    static constexpr size_t kMaxIdle = 15;

    JinBiPool() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // A shown coin: an idle one if there is one, else a new copy of the template; null when
    // the scene gave no template.
    engine::GameObject* GetMonster();
    void RecycleMonsterToPool(engine::GameObject& coin);
};

}  // namespace vantrel
