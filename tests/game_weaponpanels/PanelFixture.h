#pragma once
// The game started in a fresh world with a returning player's saved values, and lookups for
// the weapon panels it opens.
#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/GameFunc.h"
#include "game/core/GoldCount.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/ui/CommonManager.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace vantrel::testing {

inline constexpr float kFrame = 1.0f / 45.0f;

class PanelGame {
  public:
    PanelGame() {
        content::RegisterContent(world);
        // The store belongs to another panel set; an empty stand-in shows that it was asked for.
        if (!world.resources().Exists("UI/StoreSprite"))
            world.resources().RegisterTemplate("UI/StoreSprite", [](engine::GameObject&) {});
    }

    // Saved values first (tutorial done), then the game's start.
    void Start(const std::function<void()>& prefs = {}) {
        Prefs::SetGuide(3);
        if (prefs) prefs();
        content::StartGame(world);
        Run(0.5f);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }

    SpritesManager& panels() { return *SpritesManager::instance.Get(); }
    CombineController& board() { return *CombineController::instance.Get(); }
    GameSprite& hud() { return *GameSprite::instance.Get(); }
    WeaponsPlatform& Slot(int n) { return *board().weaponsPlatforms.at(n - 1).Get(); }

    // The open panel carrying T, or null.
    template <class T>
    T* Panel() {
        for (engine::GameObject* child : panels().transform().children())
            if (!child->destroyRequested())
                if (T* t = child->GetComponent<T>()) return t;
        return nullptr;
    }
    bool StoreOpen() {
        const auto open = panels().OpenPanels();
        return std::find(open.begin(), open.end(), "UI/StoreSprite") != open.end();
    }
    static bool Click(engine::GameObject* obj) {
        return obj && engine::ui::EventSystem::Current()->Click(*obj);
    }
    // A click may destroy the panel and the button with it (between frames that happens at
    // once), so a button clicked twice is held by handle, which then reads as gone.
    static bool Click(const engine::ObjectRef& obj) { return Click(obj.Get()); }
    static std::string SpriteName(const engine::ui::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "<none>";
    }
    void FillBoard() {
        for (int n = 1; n <= 10; ++n)
            if (!Slot(n).box.Get() && !Slot(n).isHave) Slot(n).CreateBox(1, 1);
    }

    static GoldCount StoredPrice(int lv) { return GoldCount(Prefs::GetWeaponGold(lv)); }
    static const ZuanShiGouMai& Row(int lv) {
        return GameAllData::Instance().GetZuanShiGouMaiData().at(lv);
    }

    engine::World world;
};

}  // namespace vantrel::testing
