#pragma once
// Pieces the weapon panels share: a weapon shown by level (icon, name, level, bars), the
// pop-in of a panel's window, and the interstitial offered when a panel closes.
#include "game/data/ConfigRows.h"
#include "game/ui/PanelParts.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class SpriteAtlas;
class Text;
}  // namespace engine::ui

namespace vantrel {

// The widgets that show one weapon; any of them may be missing from a layout.
struct WeaponView {
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* level = nullptr;
    engine::ui::Image* atk = nullptr;
    engine::ui::Image* spd = nullptr;
};

// The row of weapon level lv, or null after an error-log line naming the panel.
const ZuanShiGouMai* WeaponRow(const std::map<int, ZuanShiGouMai>* table, int lv,
                               const char* panel);

// The icon of weapon level lv: the "SpritesWuqi" sprite named by its TuXiang.
void ShowWeaponIcon(engine::ui::Image* icon, const engine::ui::SpriteAtlas* wuqi,
                    const ZuanShiGouMai& row);

// Icon (drawn white), name, level and the two bars out of 100.
void ShowWeapon(const WeaponView& view, const engine::ui::SpriteAtlas* wuqi,
                const ZuanShiGouMai& row);

// Atlases by resource name, null (logged by the resources) when missing.
std::shared_ptr<engine::ui::SpriteAtlas> LoadAtlas(const std::string& name);

}  // namespace vantrel
