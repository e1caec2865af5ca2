#pragma once
// The fire speed-up panel: buys boost grades for the firing line with diamonds or adverts,
// shows the grade as pips and a dial, counts the boost down and pays a bonus chest at the top
// grade.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/core/CountDownManager.h"

#include <memory>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vantrel {

class CombineController;

// What a copy of FireSpirte carries.
struct FireSpirteSettings {
    engine::ObjectRef jiantou;           // the dial
    engine::ObjectRef grade;             // six pip slots, each with its pip as first child
    engine::ObjectRef box;               // chest slot, the chest as first child
    engine::Ref<engine::ui::Text> time;  // boost time left
    engine::ObjectRef bg;                // the body that pops in
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> closeButton;
};

// What FireSpirte gathers while it runs; a copy starts from these values.
struct FireSpirteState {
    std::unique_ptr<CountDownManager> countBuffTimemin;  // ticks with `this` bound
};

class FireSpirte : public engine::Component,
                   public FireSpirteSettings,
                   public engine::FreshOnCopy<FireSpirteState> {
  public:
    // The boost label, not Component::time().
    using FireSpirteSettings::time;

    static constexpr int kPrice = 3;
    static constexpr int kTopGrade = 6;  // diamonds buy up to here; the chest is paid here
    static constexpr int kChestZS = 6;
    static constexpr float kDialStepDeg = -40.0f;  // per grade when the panel opens
    static constexpr float kDialTurnDeg = -42.0f;  // per boost bought while open
    static constexpr float kSelfCloseSec = 7.0f;

    FireSpirte() = default;
    // Layout only: a copy starts without a countdown.

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Buy();
    void AdsBuy();
    void OpenBox();
    void DelectFire();
    void CloseWindows();

    // End of the panel's countdown.
    void CoutTimeCall();

  private:
    // One boost grade more, with its tip; the open panel redraws.
    static void GrantBoost(CombineController& board, FireSpirte* panel);
    void InitTime();
    void UpdateGrade();
    void TurnDial();
};

}  // namespace vantrel
