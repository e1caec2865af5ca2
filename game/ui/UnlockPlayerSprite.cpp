/*
 * Sells a firing position for diamonds. InitData has to set the position before the buy button is
 * pressed, as Unlock takes both the slot and the price from it. A purchase takes the diamonds, has
 * the board open the slot, reports the result and closes the panel; when the diamonds are short,
 * the panel stays open for another try.
 */
#include "game/ui/UnlockPlayerSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/BoardLayout.h"
#include "game/board/CombineController.h"
#include "game/data/Prefs.h"
#include "game/services/ServicesManager.h"
#include "game/services/UrlController.h"
#include "game/ui/CommonManager.h"
#include "game/ui/StorePanelParts.h"

#include <string>

namespace vantrel {

int UnlockPlayerSprite::Price(int position) {
    return BoardLayout::Current().PriceOfNumber(position);
}

void UnlockPlayerSprite::Awake() {
    // The listener holds a Ref instead of a raw this, so a click that comes after the panel is
    // gone finds null and does nothing.
    const engine::Ref<UnlockPlayerSprite> self(this);
    if (engine::ui::Button* b = storepanels::ButtonOn(buy.Get()).Get())
        b->onClick.AddListener([self] {
            if (UnlockPlayerSprite* panel = self.Get()) panel->Unlock();
        });
    storepanels::Wire(closeButton, this, &UnlockPlayerSprite::CloseWindows);
}

void UnlockPlayerSprite::Start() {
    storepanels::PopIn(bg.Get());
}

void UnlockPlayerSprite::InitData(int _p, bool _is) {
    isUnlock = _is;
    pos = _p;
    // With _is set only the two fields are stored; the buy button and its price are left as they
    // are.
    if (_is) return;
    engine::GameObject* button = buy.Get();
    storepanels::SetShown(button, true);
    engine::GameObject* label = button ? button->Find("num") : nullptr;
    if (auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr)
        text->SetText(std::to_string(Price(pos)));
}

int UnlockPlayerSprite::Unlock() {
    if (gameObject().destroyRequested()) return 0;  // already unlocked this frame
    // A second panel for the same position (opened while the first was paying): it is bought.
    if (Prefs::GetBoxHaveMan(pos) == 1) {
        CloseWindows();
        return 0;
    }
    const int price = Price(pos);
    int outcome = 0;
    // Having exactly the price is enough: 50 diamonds buy a position that costs 50.
    if (Prefs::UserZS() < price) {
        engine::ui::ShowToast(world(), "Not enough diamonds!", 1.5f);
    } else if (CommonManager* common = CommonManager::instance.Get()) {
        common->AddMoneyZS(-price);
        if (CombineController* board = CombineController::instance.Get())
            board->UnlockManBox(pos);
        else
            engine::log::Error().error("unlock panel: no board to place the soldier on {}", pos);
        outcome = 1;
    } else {
        engine::log::Error().error("unlock panel: paying needs the currency counters");
        // Leaves before the report, with no diamonds taken and the panel still open.
        return 0;
    }
    // Purchases and refusals for too few diamonds are both reported, told apart by state 1 or 0.
    if (UrlController* report = UrlController::instance.Get())
        report->UploadFirebase("UnlockPlayer", {{"pos", pos}, {"state", outcome}});
    if (outcome == 1) CloseWindows();
    return outcome;
}

void UnlockPlayerSprite::CloseWindows() {
    // Keeps a repeated close from asking for a second interstitial.
    if (gameObject().destroyRequested()) return;
    Destroy(&gameObject());
    if (ServicesManager* ads = ServicesManager::instance.Get()) ads->ShowInterstitialAdmobClose();
}

}  // namespace vantrel
