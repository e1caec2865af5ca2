#pragma once
// Idle gold coins for the kill bursts, so a burst does not create and destroy objects. At most
// 15 idle coins are kept; surplus returns are destroyed.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace vantrel {

class JinBiPool : public engine::Component {
  public:
    static engine::Ref<JinBiPool> instance;
    static constexpr size_t kMaxIdle = 15;

    engine::ObjectRef jinbi;                           // coin template (scene)
    std::vector<engine::ObjectRef> jinbiPool;          // idle coins, top at the back
    std::vector<engine::ObjectRef> activeMonsterList;  // coins handed out

    JinBiPool() = default;
    JinBiPool(const JinBiPool& other) : engine::Component(other), jinbi(other.jinbi) {}

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // A shown coin: an idle one if there is one, else a new copy of the template; null when
    // the scene gave no template.
    engine::GameObject* GetMonster();
    void RecycleMonsterToPool(engine::GameObject& coin);

  private:
    bool enabledOnce_ = false;
};

}  // namespace vantrel
