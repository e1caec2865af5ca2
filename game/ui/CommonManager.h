#pragma once
// The one place through which gold and diamonds change while the game runs: the two counters,
// the reward flights that carry an amount to a counter before crediting it, the reward tips and
// the scene-change cover. Every gold gain passes through the HUD's earnings multiplier; every
// redraw of the gold figure raises UpgradeWeaponUpdate.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "game/core/GoldCount.h"
#include "game/core/GoldPurse.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace vantrel {

// Follows one flight's credit, so the payment can be called back (a sale undone): cancelled
// before it lands, nothing is credited; once credited, `credited` holds what the counter got.
struct GoldCredit {
    bool cancelled = false;
    bool landed = false;
    GoldCount credited{0.0f, 0};
};

// What a copy of CommonManager carries.
struct CommonManagerSettings {
    engine::Ref<engine::ui::Image> JumpScene;  // full-screen cover of the scene fade
    engine::Ref<engine::ui::Text> jinbi;       // gold figure
    engine::Ref<engine::ui::Text> zhuangshi;   // diamond figure
    engine::ObjectRef tips1;                   // reward tip template (carries TipsSprite1)
    engine::ObjectRef jinbiTrans;              // gold counter; child "icon" is the coin template
    engine::ObjectRef zsTrans;                 // diamond counter; child "icon" likewise
};

// What CommonManager gathers while it runs; a copy starts from these values.
struct CommonManagerState {
    std::string stringBuilder;
};

// CommonManager's own run-time bookkeeping; a copy starts from these values.
struct CommonManagerOwnState {
    GoldCount shownGold_{0.0f, 0};
    // Gains and costs too small for the stored total yet: carried, never dropped.
    GoldPurse purse_;
};

class CommonManager : public engine::Component,
                      public CommonManagerSettings,
                      public engine::FreshOnCopy<CommonManagerState>,
                      private engine::FreshOnCopy<CommonManagerOwnState> {
  public:
    // The single manager; empty before it is created and after it is destroyed.
    static engine::WorldInstance<CommonManager> instance;

    CommonManager() = default;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Returns what was credited (the amount times the earnings multiplier).
    GoldCount AddMoneyJB(float number, int unit, bool isShow);
    GoldCount AddMoneyJB(const GoldCount& gold, bool isShow) {
        return AddMoneyJB(gold.number, gold.unit, isShow);
    }
    // Does not test that the gold suffices; callers do.
    void SubMoneyJB(float number, int unit);
    void SubMoneyJB(const GoldCount& gold) { SubMoneyJB(gold.number, gold.unit); }
    void AddMoneyZS(int number);
    // Ten coins fly from the screen point (v.x, v.y); the amount is credited after 1 s.
    void AddMoneyJBEffect(GoldCount goldCount, glm::vec3 v,
                          std::shared_ptr<GoldCredit> credit = nullptr);
    void AddMoneyZSEffect(int number);
    void MoneyJBEffect();
    void UpdateMoney();
    void CreateTips1(const std::string& title, const std::string& spriteName,
                     const std::string& content);
    void ShowScene();
    void GameOverScene();
    void CloseJump();
    void ShowStore();
    void TestAddMoneyJB(const std::string& str);

    // The gold the figure shows now. Between redraws it walks towards the stored gold a few
    // times a second, so income is seen arriving; a redraw sets it to the stored gold.
    const GoldCount& ShownGold() const { return shownGold_; }
    // One step of that walk (repeated every kFollowSec).
    void FollowGold();
    static constexpr float kFollowSec = 0.25f;

  private:
    void DrawGold(const GoldCount& amount);
};

}  // namespace vantrel
