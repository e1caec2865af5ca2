// The HUD: the floating level labels over the slots.
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/ui/UiLookup.h"

namespace vantrel {

void GameSprite::PlaceSlotLabels() {
    CombineController* board = CombineController::instance.Get();
    engine::Camera* cam = engine::Camera::Main(world());
    if (!board || !cam || levelsTrans.size() < 17) return;
    labelsPlacedFor_ = world().screenSize();
    const glm::vec2 screen(labelsPlacedFor_);
    auto place = [&](const engine::ObjectRef& ref, const WeaponsPlatform* slot, float up) {
        engine::GameObject* label = ref.Get();
        if (!label || !slot) return;
        const glm::vec3 s =
            cam->WorldToScreenPoint(slot->transform().position() + glm::vec3(0.0f, up, 0.0f));
        const glm::vec3 c = GameFunc::CanvasPointLeftFromScreen({s.x, s.y}, screen);
        ui::SetAnchored(*label, {c.x, c.y});
    };
    for (size_t k = 0; k < board->weaponsPlatforms.size() && k < 10; ++k)
        place(levelsTrans[k], board->weaponsPlatforms[k].Get(), 1.5f);
    for (size_t k = 0; k < board->playerPlatforms.size() && k < 7; ++k)
        place(levelsTrans[10 + k], board->playerPlatforms[k].Get(), 2.0f);
}

void GameSprite::StartAllWeaponsLevels() {
    CombineController* board = CombineController::instance.Get();
    engine::GameObject* root = levels.Get();
    if (!board || !root) return;
    levelsTrans.assign(17, engine::ObjectRef());
    for (size_t k = 0; k < board->weaponsPlatforms.size() && k < 10; ++k) {
        WeaponsPlatform* slot = board->weaponsPlatforms[k].Get();
        engine::GameObject* label = ui::Child(root, std::to_string(k + 1));
        if (!slot || !label) continue;
        levelsTrans[k] = label->ref();
        label->SetActive(slot->isHave);
        if (slot->isHave) ui::SetChildText(label, "Text", std::to_string(slot->level));
    }
    for (size_t k = 0; k < board->playerPlatforms.size() && k < 7; ++k) {
        PlayerPlatform* pos = board->playerPlatforms[k].Get();
        const int id = static_cast<int>(k) + 11;
        engine::GameObject* label = ui::Child(root, std::to_string(id));
        if (!pos || !label) continue;
        levelsTrans[10 + k] = label->ref();
        if (Prefs::GetBoxHaveMan(id) != 1) continue;
        ui::SetActive(ui::Child(label, "luck"), false);
        ui::SetActive(ui::Child(label, "no"), !pos->isHave);
        ui::SetActive(ui::Child(label, "lv"), pos->isHave);
        if (pos->isHave) ui::SetChildText(label, "lv/Text", std::to_string(pos->level));
    }
    PlaceSlotLabels();
}

void GameSprite::UpdataWeaponsLevels(int idx, int lv, bool isshow) {
    if (idx < 1 || idx > 17) return;
    engine::GameObject* label = static_cast<size_t>(idx - 1) < levelsTrans.size()
                                    ? levelsTrans[static_cast<size_t>(idx - 1)].Get()
                                    : nullptr;
    if (!label) label = ui::Child(levels.Get(), std::to_string(idx));
    if (!label) return;
    if (idx <= 10) {
        label->SetActive(isshow);
        ui::SetChildText(label, "Text", std::to_string(lv));
        return;
    }
    if (Prefs::GetBoxHaveMan(idx) != 1) return;
    ui::SetActive(ui::Child(label, "luck"), false);
    ui::SetActive(ui::Child(label, "no"), !isshow);
    ui::SetActive(ui::Child(label, "lv"), isshow);
    if (isshow) ui::SetChildText(label, "lv/Text", std::to_string(lv));
}

}  // namespace vantrel
