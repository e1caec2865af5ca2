// The HUD: coin bursts, the boss reward flight and the earnings multiplier.
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/services/AudioManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/JinBiJump.h"
#include "game/ui/JinBiPool.h"
#include "game/ui/UiLookup.h"

namespace vantrel {

// The multiplier label doubles as the switch: while it is active a kill throws three scattered
// coins, otherwise a single one. An exhausted pool just ends the burst.
void GameSprite::CreateJinBi(glm::vec3 pos) {
    JinBiPool* pool = JinBiPool::instance.Get();
    if (!pool) return;
    const bool multiplierShown = jbTime && jbTime->gameObject().activeSelf();
    for (int i = 0; i < (multiplierShown ? 3 : 1); ++i) {
        engine::GameObject* coin = pool->GetMonster();
        if (!coin) return;
        coin->transform().SetPosition(pos);
        if (auto* jump = coin->GetComponent<JinBiJump>()) {
            if (multiplierShown)
                jump->InitPoolRand();
            else
                jump->InitPool();
        }
    }
}

void GameSprite::KillBossRewards(int type, glm::vec3 pos) {
    // Stored before the pool is checked, because CreateZS later pays this number as the reward;
    // the ten coins here are for show and may be missing.
    killBoss = type;
    JinBiPool* pool = JinBiPool::instance.Get();
    if (!pool) return;
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* coin = pool->GetMonster();
        if (!coin) return;
        coin->transform().SetPosition(pos);
        if (auto* jump = coin->GetComponent<JinBiJump>()) jump->InitPoolRand();
    }
}

// Ten copies of the coin template, given the diamond picture, scatter by up to 100 units on each
// axis for half a second and then fly to zsTrans for another half.
void GameSprite::CreateZS() {
    engine::GameObject* from = ui::Child(&gameObject(), "left/5");
    engine::GameObject* templ = jinbi.Get();
    if (from && templ) {
        const glm::vec3 start = from->transform().position();
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* diamond = world().Instantiate(*templ, &gameObject());
            if (auto* image = diamond->GetComponent<engine::ui::Image>(); image && spritesAtlas)
                image->SetSprite(*spritesAtlas, "m_zuanshi");
            diamond->SetActive(true);
            diamond->transform().SetPosition(start);
            diamond->transform().SetLocalScale(glm::vec3(0.7f));
            const float x = static_cast<float>(world().random().Range(-100, 100));
            const float y = static_cast<float>(world().random().Range(-100, 100));
            // Each finished flight destroys its own diamond through a reference, which copes with
            // one that is already gone.
            const engine::ObjectRef ref = diamond->ref();
            engine::tween::MakeSequence()
                .Append(engine::tween::LocalMoveBy(diamond->transform(), {x, y, 0.0f}, 0.5f))
                .Append(engine::tween::Move(diamond->transform(), zsTrans, 0.5f)
                            .SetEase(engine::tween::Ease::InQuad))
                .SetTarget(*diamond)
                .OnComplete([ref] {
                    if (engine::GameObject* d = ref.Get()) d->world().Destroy(d);
                });
        }
    }
    // One second matches the two half-second moves, so the reward lands with the diamonds. It is
    // paid once, not per diamond, and also when there was nothing to animate.
    Invoke("ZSRewards", 1.0f, [this] {
        if (CommonManager* common = CommonManager::instance.Get()) common->AddMoneyZS(killBoss);
        if (AudioManager* audio = AudioManager::Existing()) audio->Play("jinbiGet");
    });
}

// Sets the number that the sale's floating text multiplies by, and shows the label that
// CreateJinBi tests. With one multiplier at 0 seconds and another at 40, both are over at 60.
void GameSprite::InitJBMultiple(int number) {
    JBMultiple = number;
    if (auto* label = jbTime.Get()) {
        label->SetText("Earnings X " + std::to_string(number));
        label->gameObject().SetActive(true);
    }
    // A second multiplier does not move the first one's end: the earlier end resets both.
    Invoke("JBTimeOver", 60.0f, [this] { JBTimeOver(); });
}

// Label and number are reset together, since coin bursts go by the first and sale amounts by the
// second.
void GameSprite::JBTimeOver() {
    if (auto* label = jbTime.Get()) label->gameObject().SetActive(false);
    JBMultiple = 1;
}

}  // namespace vantrel
