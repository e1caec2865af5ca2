// The board controller: the first two guided merges.
#include "game/board/CombineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/board/BoardLinks.h"
#include "game/board/CombineControllerHelpers.h"
#include "game/board/DropPreview.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/data/Prefs.h"

namespace vantrel {

using namespace combine_detail;

void CombineController::GuideStep(int step) {
    engine::Input& input = world().input();
    // A press picks up a weapon only from a slot whose name contains this text: step 1 leads from
    // "2" to "3", step 2 from "3" to the number of the first firing position.
    const char* pickName = step == 1 ? "2" : "3";
    const std::string goalName = GuideTargetName(step);
    if (input.PointerDown() && (step == 1 || !board::PointerOverUI(world())))
        if (auto hit = board::PointerRay(world(), board::kCombineMask))
            if (WeaponsPlatform* slot = SlotOf(*hit)) {
                if (slot->box)
                    slot->ReleaseBox();
                else if (slot->HoldsWeapon() && NameHas(*slot, pickName))
                    SelectSlot(*slot, hit->point);
            }

    if (input.PointerHeld() && selectTransform)
        DragSelected();
    else
        RunHintTimer();

    WeaponsPlatform* sel = selectTransform.Get();
    if (!input.PointerUp() || !sel) return;
    auto hit = board::PointerRay(world(), board::kCombineMask);
    WeaponsPlatform* goal = hit ? SlotOf(*hit) : nullptr;
    if (goal && NameHas(*goal, goalName.c_str())) {
        // CombineWeapons reads the dragged weapon from selectTransform, so the reset has to come
        // after it.
        CombineWeapons(*goal);
        selectTransform.Reset();
        const char* guideName = step == 1 ? "guide1" : "guide2";
        if (engine::GameObject* g = gameObject().Find(guideName)) g->SetActive(false);
        // Step 2 ends the tutorial here: guide 3 makes IsGuideState return false, and the spawning
        // that RestoreBoard switched off is turned on again. The move from step 1 to 2 is saved in
        // CombineWeapon.
        if (step == 2) {
            Prefs::SetGuide(3);
            EventManager::Instance().DispatchEvent(EventConfig::SetSpawnMonster, std::any(true));
        }
    } else {
        // The selection stays, so the next drag moves this weapon even if its press misses.
        sel->ReturnWeapon();
    }
}

// Not a plain query: in steps 1 and 2 it shows the guide object and runs one frame of GuideStep.
// While it returns true, Update does nothing else; at step 0 or below the board simply waits.
bool CombineController::IsGuideState() {
    const int step = Prefs::Guide();
    if (step > 2) return false;
    if (step <= 0) return true;
    const char* guideName = step == 1 ? "guide1" : "guide2";
    if (engine::GameObject* g = gameObject().Find(guideName)) g->SetActive(true);
    GuideStep(step);
    return true;
}

}  // namespace vantrel
