// The HUD: the floating level labels over the slots.
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/ui/UiLookup.h"

#include <optional>
#include <string>

namespace vantrel {

void GameSprite::PlaceSlotLabels() {
    CombineController* board = CombineController::instance.Get();
    engine::Camera* cam = engine::Camera::Main(world());
    const BoardLayout layout = BoardLayout::Current();
    // The label list has to be filled by StartAllWeaponsLevels first. The screen size below is
    // recorded only past this test, so it never stands for a placement that was skipped.
    if (!board || !cam || levelsTrans.size() < static_cast<size_t>(layout.Slots())) return;
    labelsPlacedFor_ = world().screenSize();
    const glm::vec2 screen(labelsPlacedFor_);
    auto place = [&](SlotId id, float up) {
        // Slot numbers start at 1 and the list at 0, so slot 1 is entry 0.
        engine::GameObject* label = levelsTrans[static_cast<size_t>(layout.Number(id) - 1)].Get();
        const WeaponsPlatform* slot = SlotAt(*board, id);
        if (!label || !slot) return;
        // The label hangs above the slot in the world, 1.5 units over a merge slot and 2 over a
        // firing position. That point is projected to the screen and then converted to canvas
        // coordinates.
        const glm::vec3 s =
            cam->WorldToScreenPoint(slot->transform().position() + glm::vec3(0.0f, up, 0.0f));
        const glm::vec3 c = GameFunc::CanvasPointLeftFromScreen({s.x, s.y}, screen);
        ui::SetAnchored(*label, {c.x, c.y});
    };
    for (int k = 0; k < layout.MergeSlots(); ++k) place(SlotId::Merge(k), 1.5f);
    for (int k = 0; k < layout.FiringPositions(); ++k) place(SlotId::Firing(k), 2.0f);
}

void GameSprite::StartAllWeaponsLevels() {
    CombineController* board = CombineController::instance.Get();
    engine::GameObject* root = levels.Get();
    if (!board || !root) return;
    const BoardLayout layout = BoardLayout::Current();
    // Sized for every slot up front with empty references, so a slot without a label leaves a gap
    // and the others keep their index.
    levelsTrans.assign(static_cast<size_t>(layout.Slots()), engine::ObjectRef());
    for (int k = 0; k < layout.MergeSlots(); ++k) {
        const int id = layout.Number(SlotId::Merge(k));
        WeaponsPlatform* slot = SlotAt(*board, SlotId::Merge(k));
        engine::GameObject* label = ui::Child(root, std::to_string(id));
        if (!slot || !label) continue;
        levelsTrans[static_cast<size_t>(id - 1)] = label->ref();
        // A merge slot's label is shown only while the slot holds a weapon.
        label->SetActive(slot->isHave);
        if (slot->isHave) ui::SetChildText(label, "Text", std::to_string(slot->level));
    }
    for (int k = 0; k < layout.FiringPositions(); ++k) {
        const int id = layout.Number(SlotId::Firing(k));
        PlayerPlatform* pos = PositionAt(*board, k);
        engine::GameObject* label = ui::Child(root, std::to_string(id));
        if (!pos || !label) continue;
        // Stored before the test below, so a position that is skipped there still gets its label
        // placed and can be found by later updates.
        levelsTrans[static_cast<size_t>(id - 1)] = label->ref();
        if (Prefs::GetBoxHaveMan(id) != 1) continue;
        // A position whose saved flag is 1 swaps the "luck" mark for either "no" or "lv",
        // depending on whether it holds a weapon.
        ui::SetActive(ui::Child(label, "luck"), false);
        ui::SetActive(ui::Child(label, "no"), !pos->isHave);
        ui::SetActive(ui::Child(label, "lv"), pos->isHave);
        if (pos->isHave) ui::SetChildText(label, "lv/Text", std::to_string(pos->level));
    }
    // Comes last because it reads the list filled by the two loops above.
    PlaceSlotLabels();
}

// Updates one label by slot number. A number outside the layout is dropped before idx - 1 is used
// as an index.
void GameSprite::UpdataWeaponsLevels(int idx, int lv, bool isshow) {
    const std::optional<SlotId> id = BoardLayout::Current().Find(idx);
    if (!id) return;
    engine::GameObject* label = static_cast<size_t>(idx - 1) < levelsTrans.size()
                                    ? levelsTrans[static_cast<size_t>(idx - 1)].Get()
                                    : nullptr;
    // Covers calls made before the list is filled, or a slot left empty in it, by finding the
    // label by name.
    if (!label) label = ui::Child(levels.Get(), std::to_string(idx));
    if (!label) return;
    if (!id->IsFiring()) {
        label->SetActive(isshow);
        ui::SetChildText(label, "Text", std::to_string(lv));
        return;
    }
    // The same rule as in StartAllWeaponsLevels: without the flag the position keeps the look it
    // has. The level text is written only when it will be seen.
    if (Prefs::GetBoxHaveMan(idx) != 1) return;
    ui::SetActive(ui::Child(label, "luck"), false);
    ui::SetActive(ui::Child(label, "no"), !isshow);
    ui::SetActive(ui::Child(label, "lv"), isshow);
    if (isshow) ui::SetChildText(label, "lv/Text", std::to_string(lv));
}

}  // namespace vantrel
