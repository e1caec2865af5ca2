/*
 * Sells grades of a fire boost whose state lives on the board, in fireTimeGrade, fireTimeCount and
 * fireTimeBox. Buy and the advert reward both end in GrantBoost, which changes the board first and
 * then has the panel rebuild its countdown and pips from it and turn the dial. The panel itself
 * owns only the countdown. DelectFire schedules a delayed close, which Buy and AdsBuy cancel.
 */
#include "game/ui/FireSpirte.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/data/Prefs.h"
#include "game/services/ServicesManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/StorePanelParts.h"

#include <algorithm>

namespace vantrel {

namespace tw = engine::tween;

namespace {

// For actions that need a board, so its absence is logged. The drawing methods read the instance
// directly and quietly treat no board as grade 0.
CombineController* Board() {
    CombineController* board = CombineController::instance.Get();
    if (!board) engine::log::Error().error("fire speed-up panel: there is no board to speed up");
    return board;
}

engine::GameObject* FirstChild(engine::GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().GetChild(0);
}

}  // namespace

void FireSpirte::Awake() {
    using storepanels::Wire;
    Wire(buyButton, this, &FireSpirte::Buy);
    Wire(adsButton, this, &FireSpirte::AdsBuy);
    Wire(closeButton, this, &FireSpirte::CloseWindows);
    Wire(storepanels::ButtonOn(FirstChild(box.Get())), this, &FireSpirte::OpenBox);
}

void FireSpirte::Start() {
    const CombineController* board = CombineController::instance.Get();
    const int reached = board ? board->fireTimeGrade : 0;
    // This sets an absolute angle, so grade 3 gives 3 * -40 = -120 degrees. TurnDial later adds
    // relative turns to it.
    if (engine::GameObject* dial = jiantou.Get())
        dial->transform().SetLocalEulerAngles({0.0f, 0.0f, kDialStepDeg * reached});
    InitTime();
    UpdateGrade();
    storepanels::PopIn(bg.Get());
}

// The countdown calls back into this object, so it must not outlive the panel.
void FireSpirte::OnDestroy() {
    countBuffTimemin.reset();
}

void FireSpirte::InitTime() {
    const CombineController* board = CombineController::instance.Get();
    if (!board || board->fireTimeCount == 0.0f) return;
    // Destroyed before the new one is built: with the assignment alone, both would exist for a
    // moment, bound to the same label.
    countBuffTimemin.reset();
    countBuffTimemin = std::make_unique<CountDownManager>(
        static_cast<int>(board->fireTimeCount), TimeFormat::ZMD_H_M_S,
        MakeTimeCallBack(this, &FireSpirte::CoutTimeCall), time);
    countBuffTimemin->RegisterTriggerTime(1.0f);
}

void FireSpirte::CoutTimeCall() {
    // Replaces the countdown that is calling: it has unregistered itself before the call.
    if (CombineController* board = CombineController::instance.Get()) board->fireTimeGrade = 0;
    InitTime();
    UpdateGrade();
    TurnDial();
}

// Pips with an index below the grade are shown: grade 2 shows slots 0 and 1 and hides the rest.
// The slot count is capped by both the children present and kTopGrade.
void FireSpirte::UpdateGrade() {
    const CombineController* board = CombineController::instance.Get();
    const int reached = board ? board->fireTimeGrade : 0;
    if (engine::GameObject* pips = grade.Get()) {
        const size_t slots = std::min<size_t>(pips->transform().childCount(), kTopGrade);
        for (size_t i = 0; i < slots; ++i)
            storepanels::SetShown(FirstChild(pips->transform().GetChild(i)),
                                  static_cast<int>(i) < reached);
    }
    // The chest appears at the top grade and stays hidden once fireTimeBox records that it was
    // opened.
    storepanels::SetShown(FirstChild(box.Get()),
                          reached >= kTopGrade && board && !board->fireTimeBox);
}

void FireSpirte::TurnDial() {
    engine::GameObject* dial = jiantou.Get();
    if (!dial) return;
    tw::LocalRotateBy(dial->transform(), {0.0f, 0.0f, kDialTurnDeg}, 1.0f)
        .SetEase(tw::Ease::OutBack);
}

// The panel may be null, because an advert reward can arrive after it closed; the board is still
// boosted then. FireSpeedUp has to precede the redraw calls, which read the board's state back.
void FireSpirte::GrantBoost(CombineController& board, FireSpirte* panel) {
    if (CommonManager* common = CommonManager::instance.Get())
        common->CreateTips1("SPEED", "tips1", "X 2");
    board.FireSpeedUp();
    if (!panel) return;
    panel->InitTime();
    panel->UpdateGrade();
    panel->TurnDial();
}

void FireSpirte::Buy() {
    // Stops a close pending from DelectFire, so the panel does not vanish while the player is
    // buying.
    CancelInvoke("CloseWindows");
    CombineController* board = Board();
    // The last grade diamonds can buy is bought at grade 5; at 6 the press returns before anything
    // is charged.
    if (!board || board->fireTimeGrade >= kTopGrade) return;
    if (Prefs::UserZS() < kPrice) {
        if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
        return;
    }
    CommonManager* common = CommonManager::instance.Get();
    // The charge goes through the counters, so without them no boost is given either.
    if (!common) {
        engine::log::Error().error("fire speed-up panel: paying needs the currency counters");
        return;
    }
    common->AddMoneyZS(-kPrice);
    GrantBoost(*board, this);
}

void FireSpirte::AdsBuy() {
    CancelInvoke("CloseWindows");
    ServicesManager* service = ServicesManager::instance.Get();
    if (!service) return;
    const engine::Ref<FireSpirte> self(this);
    // Paid for even if the panel is gone by the time the reward comes.
    service->ShowRewardedAd(
        "FireSpirteBuy",
        [self] {
            if (CombineController* board = Board()) GrantBoost(*board, self.Get());
        },
        nullptr);
}

// The flag lives on the board, so the chest stays hidden in later redraws and in a panel opened
// afterwards while it is set.
void FireSpirte::OpenBox() {
    storepanels::SetShown(FirstChild(box.Get()), false);
    if (CombineController* board = Board()) board->fireTimeBox = true;
    if (CommonManager* common = CommonManager::instance.Get()) common->AddMoneyZSEffect(kChestZS);
}

void FireSpirte::DelectFire() {
    // The name is the key that CancelInvoke uses in Buy and AdsBuy, so the strings must stay the
    // same.
    Invoke("CloseWindows", kSelfCloseSec, [this] { CloseWindows(); });
}

void FireSpirte::CloseWindows() {
    Destroy(&gameObject());
}

}  // namespace vantrel
