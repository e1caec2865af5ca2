#pragma once
// The whole game in a fresh world, as the app starts it: content registered, the start scene
// loaded, frames run at the game's 45 frames per second.
#include "content/Content.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/EventManager.h"
#include "game/core/GameFunc.h"
#include "game/core/GoldCount.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/ui/CommonManager.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantrel::testing {

inline constexpr float kFrame = 1.0f / 45.0f;

class GameWorld {
  public:
    GameWorld() { content::RegisterContent(world); }

    // Saved values a returning player has, then the game's start; runs until the first level
    // scene is loaded and the HUD has started.
    void Start(const std::function<void()>& prefs = {}) {
        if (prefs) prefs();
        content::StartGame(world);
        Run(0.5f);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }

    GameSprite& hud() { return *GameSprite::instance.Get(); }
    CommonManager& common() { return *CommonManager::instance.Get(); }
    SpritesManager& panels() { return *SpritesManager::instance.Get(); }
    CombineController& board() { return *CombineController::instance.Get(); }
    WeaponsPlatform& Slot(int n) { return *board().weaponsPlatforms.at(n - 1).Get(); }

    engine::GameObject* HudChild(const std::string& path) { return hud().gameObject().Find(path); }
    bool Shown(const std::string& path) {
        engine::GameObject* obj = HudChild(path);
        return obj && obj->activeSelf();
    }
    std::string TextAt(engine::GameObject* root, const std::string& path) {
        engine::GameObject* obj = root ? root->Find(path) : nullptr;
        auto* label = obj ? obj->GetComponent<engine::ui::Text>() : nullptr;
        return label ? label->text() : "<none>";
    }

    static GoldCount StoredPrice(int lv) { return GoldCount(Prefs::GetWeaponGold(lv)); }
    static GoldCount BasePrice(int lv) {
        return vantrel::BasePrice(GameAllData::Instance().GetZuanShiGouMaiData().at(lv));
    }

    engine::World world;
};

}  // namespace vantrel::testing
