/*
 * Keeps the latest weapon sale open for a short time and reverses it on request. Sold() records
 * the slot, the level and a shared credit, and a set credit_ is what marks a sale as open:
 * Update() and Undo() return at once without it. Undo() settles where the weapon can go, then the
 * gold, and creates the weapon last, so a refusal leaves both board and balance as they were.
 * Running out of time and a successful undo both end in Forget(), which also hides the button.
 */
#include "game/ui/SaleUndo.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/PlayerWeapon.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/Prefs.h"
#include "game/services/GameStats.h"
#include "game/ui/CommonManager.h"

#include <cmath>
#include <string>

namespace vantrel {

engine::WorldInstance<SaleUndo> SaleUndo::instance;

namespace {

constexpr float kToastSec = 1.5f;

// Null counts as not free, so slot lookups and empty references can be passed in unchecked.
bool Free(const WeaponsPlatform* slot) {
    return slot && slot->isEquip && !slot->isHave && !slot->box.Get();
}

// The slot the weapon goes back to: its own when still free (a firing position only with its
// soldier standing), else the first free merge slot.
WeaponsPlatform* ReturnSlot(CombineController& board, int id) {
    WeaponsPlatform* own = SlotNumbered(board, BoardLayout::Current(), id);
    if (Free(own)) {
        const auto* position = dynamic_cast<const PlayerPlatform*>(own);
        if (!position || (position->playerWeapon.Get() && !position->isCreate)) return own;
    }
    for (const auto& ref : board.weaponsPlatforms)
        if (Free(ref.Get())) return ref.Get();
    return nullptr;
}

}  // namespace

void SaleUndo::Awake() {
    instance = engine::Ref<SaleUndo>(this);
}

void SaleUndo::Start() {
    Forget();
}

void SaleUndo::OnDestroy() {
    // Clears the handle only if it still names this object; a newer SaleUndo may have taken it
    // over in its Awake().
    if (instance.Get() == this) instance.Reset();
}

void SaleUndo::Sold(int slotId, int level, std::shared_ptr<GoldCredit> credit) {
    // A second sale overwrites the first, which can then no longer be undone.
    slotId_ = slotId;
    level_ = level;
    credit_ = std::move(credit);
    untilSec_ = time().time + kUndoSec;
    if (engine::GameObject* b = button.Get()) b->SetActive(true);
    // Sets the label at once, so the button does not show the text of an earlier sale.
    Update();
}

void SaleUndo::Update() {
    if (!credit_) return;
    const double left = untilSec_ - time().time;
    if (left <= 0.0) {
        Forget();
        return;
    }
    // Rounding up keeps 0 off the button while an undo still works: 4.2 s left reads "UNDO 5" and
    // 0.3 s reads "UNDO 1".
    if (engine::ui::Text* text = label.Get())
        text->SetText("UNDO " + std::to_string(static_cast<int>(std::ceil(left))));
}

bool SaleUndo::Undo() {
    if (!credit_) return false;
    CombineController* board = CombineController::instance.Get();
    WeaponsPlatform* slot = board ? ReturnSlot(*board, slotId_) : nullptr;
    if (!slot) {
        engine::ui::ShowToast(world(), "Not enough space!", kToastSec);
        return false;
    }
    // Landed gold is already in the balance and may have been spent, so it has to be checked and
    // subtracted.
    if (credit_->landed) {
        if (!Prefs::UserJB().CompareGoldCount(credit_->credited)) {
            engine::ui::ShowToast(world(), "Not enough gold!", kToastSec);
            return false;
        }
        if (CommonManager* common = CommonManager::instance.Get())
            common->SubMoneyJB(credit_->credited);
        else
            Prefs::SetUserJB(Prefs::UserJB() - credit_->credited);
    } else {
        credit_->cancelled = true;  // still flying: it never lands
    }
    slot->CreateWeapon(level_);
    GameStats::Count(Stat::WeaponsSold, -1);
    Forget();
    return true;
}

void SaleUndo::Forget() {
    credit_.reset();
    if (engine::GameObject* b = button.Get()) b->SetActive(false);
}

}  // namespace vantrel
