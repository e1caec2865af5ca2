// The HUD: the level strip, the won-level banner and the boss bar.
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/data/Prefs.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UiLookup.h"

#include <fmt/format.h>

namespace vantrel {

// The strip shows the block of five levels around the current one, and every fifth level is a boss
// level. For level 7 the remainder is 2: the labels read 6 to 10, the marker sits at the second
// and the fill is 0.22. Level 10 has remainder 0 and takes the boss branch.
void GameSprite::UpdateLevelsTexts() {
    const int v = Prefs::UserLevel();
    // The old boss and both timers go first, or a clock from the previous level would keep running
    // into this one.
    bossMoster.Reset();
    CancelInvoke("CloseLevel");
    CancelInvoke("BossHpTIme");

    engine::GameObject* strip = levelText.Get();
    if (auto* fill = ui::ChildComponent<engine::ui::Image>(strip, "fill"))
        fill->SetFillAmount(v % 5 != 0 ? static_cast<float>(v % 5 - 1) * 0.22f : 1.0f);
    engine::GameObject* guang = ui::Child(strip, "guang");
    auto markAt = [&](int i) {
        engine::GameObject* child = ui::Child(strip, std::to_string(i));
        if (guang && child) ui::SetAnchored(*guang, ui::Anchored(*child) - glm::vec2(0.8f, 0.0f));
    };
    for (int i = 1; i <= 5; ++i) {
        ui::SetChildText(strip, std::to_string(i) + "/num",
                         std::to_string(v - ((v - 1) % 5) + i - 1));
        // The remainder is 0 on a boss level and matches no i, so the boss branch below marks the
        // fifth place itself.
        if (i == v % 5) markAt(i);
    }
    ui::SetActive(ui::Child(&gameObject(), "center/bossOver"), false);
    if (v % 5 != 0) {
        ui::SetActive(bossHp, false);
        ui::SetActive(ui::Child(&gameObject(), "center/level"), true);
        if (auto* label = centerLevel.Get()) label->SetText(fmt::format("LEVEL: {}", v));
    } else {
        markAt(5);
        ui::SetActive(ui::Child(&gameObject(), "center/boss"), true);
        // The boss clock starts after 2 seconds, the same delay after which CloseLevel takes the
        // announcement away.
        InvokeRepeating("BossHpTIme", 2.0f, 0.05f, [this] { BossHpTIme(); });
        if (AudioManager* audio = AudioManager::Existing()) audio->Play("bossCome");
    }
    Invoke("CloseLevel", 2.0f, [this] { CloseLevel(); });
}

void GameSprite::ShowLevelWon(int level, float sec) {
    engine::GameObject* banner = ui::Child(&gameObject(), "center/won");
    if (!banner) return;
    ui::SetChildText(
        banner, "Text",
        level % 5 == 0 ? std::string("BOSS DEFEATED!") : fmt::format("LEVEL {} CLEAR!", level));
    banner->SetActive(true);
    banner->transform().SetLocalScale(glm::vec3(0.6f));
    engine::tween::ScaleBy(banner->transform(), glm::vec3(0.4f), 0.25f)
        .SetEase(engine::tween::Ease::OutBack);
    // The banner is looked up again when the time comes, so no raw pointer is kept for the length
    // of sec.
    Invoke("CloseWon", sec,
           [this] { ui::SetActive(ui::Child(&gameObject(), "center/won"), false); });
}

// Closes both announcements without asking which was open. The boss-over message is not touched
// here; UpdateLevelsTexts hides it.
void GameSprite::CloseLevel() {
    ui::SetActive(ui::Child(&gameObject(), "center/boss"), false);
    ui::SetActive(ui::Child(&gameObject(), "center/level"), false);
}

// Works in two phases on one timer. Until bossMoster is set, each tick searches the live monsters
// for a boss; once one is found, later ticks update its bar and count its time down.
void GameSprite::BossHpTIme() {
    MonsterBase* boss = bossMoster.Get();
    // A dead boss stops its clock: its pooled body outlives it, and the level is then won
    // or lost on the rest of its wave like any other.
    if (boss && boss->state == MonsterState::Die) {
        CancelInvoke("BossHpTIme");
        if (engine::GameObject* bar = bossHp.Get())
            if (auto* slider = bar->GetComponentInChildren<engine::ui::Slider>(true))
                slider->SetValue(0.0f, false);
        return;
    }
    // Must equal the repeat interval given in UpdateLevelsTexts, so that 20 ticks take off one
    // second. Ticks spent searching do not shorten the fight, because finding the boss sets
    // bossTime anew.
    bossTime -= 0.05f;
    if (boss) {
        engine::GameObject* bar = bossHp.Get();
        if (bar) {
            if (auto* slider = bar->GetComponentInChildren<engine::ui::Slider>(true)) {
                const double maxHp = boss->MaxHp().convert_to<double>();
                slider->SetValue(maxHp > 0.0
                                     ? static_cast<float>(boss->Hp().convert_to<double>() / maxHp)
                                     : 0.0f,
                                 false);
            }
            // Fractions are dropped for display: 75.4 seconds shows as "1: 15".
            const int whole = static_cast<int>(bossTime);
            ui::SetChildText(bar, "time", fmt::format("{}: {}", whole / 60, whole % 60));
        }
        if (bossTime < 0.0f) {
            CancelInvoke("BossHpTIme");
            // Called before the message is written, so the level read for it is the one GameOver
            // leaves behind.
            if (CombineController* board = CombineController::instance.Get()) board->GameOver(1);
            engine::GameObject* over = ui::Child(&gameObject(), "center/bossOver");
            // Said before the speed-up offer opens, so the lost levels are no surprise.
            ui::SetChildText(over, "back", fmt::format("Back to level {}", Prefs::UserLevel()));
            ui::SetActive(over, true);
        }
        return;
    }
    MonsterManager* monsters = MonsterManager::Existing();
    if (!monsters) return;
    MonsterBase* found = nullptr;
    monsters->ForEachLive([&](MonsterBase& m) {
        // The walk goes through all live monsters, so the test on found keeps the first boss
        // rather than the last.
        if (!found && m.type == MonsterType::Boss) found = &m;
    });
    if (!found) return;
    const auto config = monsters->bossDictionary.find(found->Id);
    if (config == monsters->bossDictionary.end()) {
        engine::log::Error().error("GameSprite: boss {} has no BossInfo row", found->Id);
        return;
    }
    ui::SetActive(bossHp, true);
    bossMoster = engine::Ref<MonsterBase>(found);
    bossTime = static_cast<float>(config->second.Time);
}

}  // namespace vantrel
