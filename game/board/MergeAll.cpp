/*
 * Merges all equal weapons on the merge slots after one press. Press checks the wait and that a
 * pair exists, then starts Run, which merges one pair per step until NextPair finds none. NextPair
 * reads the board afresh each time, so a weapon just merged can pair again at its new level.
 */
#include "game/board/MergeAll.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"

#include <cmath>
#include <string>

namespace vantrel {

engine::WorldInstance<MergeAll> MergeAll::instance;

namespace {
constexpr int kTopLevel = 30;  // does not merge
constexpr float kToastSec = 1.5f;
}  // namespace

void MergeAll::Awake() {
    instance = engine::Ref<MergeAll>(this);
}

void MergeAll::OnDestroy() {
    // Clears the instance only while it still points here, so a newer component that has taken the
    // place stays registered.
    if (instance.Get() == this) instance.Reset();
}

float MergeAll::WaitLeft() const {
    const double left = readyAtSec_ - time().time;
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

void MergeAll::Update() {
    // Rounded up, so 0.2 s left still shows 1 and the button does not open early.
    const int wait = static_cast<int>(std::ceil(WaitLeft()));
    if (wait == shownWait_) return;
    shownWait_ = wait;
    if (engine::ui::Button* b = button.Get()) b->SetInteractable(wait == 0 && !running_);
    if (engine::ui::Text* text = label.Get())
        text->SetText(wait == 0 ? std::string("MERGE ALL") : std::to_string(wait) + "s");
}

bool MergeAll::Press() {
    if (running_) return false;
    if (const float wait = WaitLeft(); wait > 0.0f) {
        engine::ui::ShowToast(
            world(),
            "Merge all again in " + std::to_string(static_cast<int>(std::ceil(wait))) + " s",
            kToastSec);
        return false;
    }
    if (!NextPair().first) {
        engine::ui::ShowToast(world(), "Nothing to merge", kToastSec);
        return false;
    }
    // The wait counts from the press, not from the last merge, and a press that found no pair
    // costs nothing.
    readyAtSec_ = time().time + kCooldownSec;
    running_ = true;
    // Update redraws only when the wait differs from shownWait_. The -1 matches no real wait and
    // forces a redraw, which picks up the change of running_.
    shownWait_ = -1;
    StartRoutine(Run());
    return true;
}

std::pair<WeaponsPlatform*, WeaponsPlatform*> MergeAll::NextPair() {
    CombineController* board = CombineController::instance.Get();
    if (!board) return {nullptr, nullptr};
    const WeaponsPlatform* dragged = board->selectTransform.Get();
    for (int lv = 1; lv < kTopLevel; ++lv) {
        WeaponsPlatform* first = nullptr;
        for (const auto& ref : board->weaponsPlatforms) {
            WeaponsPlatform* slot = ref.Get();
            if (!slot || slot == dragged || !slot->isEquip || !slot->HoldsWeapon() ||
                slot->level != lv)
                continue;
            if (!first) {
                first = slot;
                continue;
            }
            return {first, slot};
        }
    }
    return {nullptr, nullptr};
}

engine::Routine MergeAll::Run() {
    for (;;) {
        const auto [goal, moved] = NextPair();
        // NextPair returns both weapons or neither, so testing goal covers moved as well.
        if (!goal) break;
        // The player may have picked one up meanwhile; a drop merges through the same step.
        goal->CombineWeapons(*moved);
        co_await engine::Wait(kStepSec);
    }
    running_ = false;
    shownWait_ = -1;
}

}  // namespace vantrel
