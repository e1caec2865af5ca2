/*
 * Lends out coins and takes them back, so that bursts reuse objects. GetMonster moves a coin from
 * the idle stack to the active list, copying the template when the stack runs dry, and
 * RecycleMonsterToPool does the reverse.
 */
#include "game/ui/JinBiPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace vantrel {

engine::WorldInstance<JinBiPool> JinBiPool::instance;

void JinBiPool::Awake() {
    instance = engine::Ref<JinBiPool>(this);
}

void JinBiPool::OnEnable() {
    // Only the first enabling clears the list; later ones must not forget coins still handed out.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    activeMonsterList.clear();
}

void JinBiPool::OnDestroy() {
    // A newer pool may have taken over the instance, and its registration must survive this one's
    // end.
    if (instance.Get() == this) instance.Reset();
}

engine::GameObject* JinBiPool::GetMonster() {
    engine::GameObject* coin = nullptr;
    // Idle coins can be gone with a scene load; skip those.
    while (!coin && !jinbiPool.empty()) {
        coin = jinbiPool.back().Get();
        jinbiPool.pop_back();
    }
    if (!coin) {
        engine::GameObject* templ = jinbi.Get();
        if (!templ) {
            engine::log::Error().error("JinBiPool on '{}' has no coin template",
                                       gameObject().name());
            return nullptr;
        }
        coin = world().Instantiate(*templ, &gameObject());
    }
    coin->SetActive(true);
    activeMonsterList.push_back(coin->ref());
    return coin;
}

void JinBiPool::RecycleMonsterToPool(engine::GameObject& coin) {
    coin.SetActive(false);
    const engine::ObjectRef ref = coin.ref();
    activeMonsterList.erase(std::remove(activeMonsterList.begin(), activeMonsterList.end(), ref),
                            activeMonsterList.end());
    // With 14 idle coins this one becomes the fifteenth; with 15 it is destroyed, after already
    // leaving the active list.
    if (jinbiPool.size() >= kMaxIdle) {
        world().Destroy(&coin);
        return;
    }
    coin.transform().SetParent(&gameObject());
    jinbiPool.push_back(ref);
}

}  // namespace vantrel
