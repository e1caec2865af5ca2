/*
 * Looks up a weapon's row by level and puts it on a panel's widgets. A caller gets the row from
 * WeaponRow and the atlas from LoadAtlas, then passes both to ShowWeapon; the row must be checked
 * for null first, while a null atlas is accepted.
 */
#include "game/ui/WeaponPanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace vantrel {

namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

const ZuanShiGouMai* WeaponRow(const std::map<int, ZuanShiGouMai>* table, int lv,
                               const char* panel) {
    // A null table and a missing level end in the same log line. The pointer returned is into the
    // caller's map, so it holds only while that entry does.
    if (table)
        if (auto it = table->find(lv); it != table->end()) return &it->second;
    engine::log::Error().error("{}: ZuanShiGouMai has no row for weapon level {}", panel, lv);
    return nullptr;
}

void ShowWeaponIcon(engine::ui::Image* icon, const engine::ui::SpriteAtlas* wuqi,
                    const ZuanShiGouMai& row) {
    if (!icon) return;
    // Without an atlas the old sprite stays, but the colour is still reset.
    if (wuqi) icon->SetSprite(*wuqi, std::to_string(row.TuXiang));
    icon->SetColor(kWhite);
}

void ShowWeapon(const WeaponView& view, const engine::ui::SpriteAtlas* wuqi,
                const ZuanShiGouMai& row) {
    ShowWeaponIcon(view.icon, wuqi, row);
    if (view.name) view.name->SetText(row.MingCheng);
    if (view.level) view.level->SetText(std::to_string(row.ZuanShiLv));
    // An Atk of 45 fills 0.45 of the bar.
    if (view.atk) view.atk->SetFillAmount(static_cast<float>(row.Atk) / 100.0f);
    if (view.spd) view.spd->SetFillAmount(static_cast<float>(row.Spd) / 100.0f);
}

std::shared_ptr<engine::ui::SpriteAtlas> LoadAtlas(const std::string& name) {
    engine::World* world = engine::World::Current();
    // No current world gives null, just as a missing atlas does.
    return world ? world->resources().Load<engine::ui::SpriteAtlas>(name) : nullptr;
}

}  // namespace vantrel
