/*
 * Fills the resources with the two sprite atlases and the picture book. An atlas entry holds no
 * pixels, just a name, a size, a colour and a picture id, so one shape can serve many sprites in
 * different colours. The general atlas is a fixed list, while the weapon atlas is made from the
 * rows of the game data.
 */
#include "content/ui/Atlases.h"

#include "content/board/WeaponArt.h"
#include "content/ui/GamePictures.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/GameAllData.h"

#include <memory>
#include <string>

namespace vantrel::content {

namespace {

using engine::ui::Sprite;
using engine::ui::SpriteAtlas;

// The family colour of the weapon models, lifted a little so the icon reads on a button.
glm::vec4 LevelColour(int lv) {
    // Squeezes each channel from 0..1 into 0.2..1, so 0 becomes 0.2 and 0.5 becomes 0.6. No family
    // colour can come out black, and alpha is fixed at opaque.
    return glm::vec4(glm::vec3(WeaponColour(lv)) * 0.8f + 0.2f, 1.0f);
}

// Panels ask for these sprites by name, so renaming an entry means changing the builders that use
// it. Entries with an empty picture id, such as "bar" and "barFill", name no shape.
std::shared_ptr<SpriteAtlas> GeneralSprites() {
    auto atlas = std::make_shared<SpriteAtlas>("Sprites");
    const glm::vec4 gold{1.0f, 0.82f, 0.2f, 1.0f};
    const glm::vec4 diamond{0.35f, 0.8f, 1.0f, 1.0f};
    atlas->Add({"m_jinbi", {60, 60}, gold, "shape:coin"});
    atlas->Add({"m_zuanshi", {60, 60}, diamond, "shape:diamond"});
    atlas->Add({"tips1", {90, 90}, {1.0f, 0.45f, 0.15f, 1.0f}, "shape:flame"});
    // Reward wheel pictures: gold, box, speed-up, diamonds, box, multiplier.
    const struct {
        const char* name;
        glm::vec4 colour;
        const char* picture;
    } wheel[] = {
        {"luckjl1", gold, "shape:coins"},
        {"luckjl2", {0.75f, 0.5f, 0.25f, 1}, "shape:box"},
        {"luckjl3", {1.0f, 0.45f, 0.15f, 1}, "shape:flame"},
        {"luckjl4", diamond, "shape:diamonds"},
        {"luckjl5", {0.9f, 0.25f, 0.25f, 1}, "shape:box"},
        {"luckjl6", gold, "shape:multiplier"},
    };
    // The wheel pictures share one size, so the table lists only what differs. "luckjl1" is also
    // the actor of a scene in the task panel.
    for (const auto& w : wheel) atlas->Add({w.name, {90, 90}, w.colour, w.picture});
    // The four buttons and the panel are the same rounded shape, told apart by colour: green,
    // orange, blue and grey for the buttons.
    atlas->Add({"button1", {200, 120}, {0.25f, 0.6f, 0.25f, 1}, "shape:roundrect"});
    atlas->Add({"button2", {200, 120}, {0.95f, 0.65f, 0.15f, 1}, "shape:roundrect"});
    atlas->Add({"button3", {200, 120}, {0.25f, 0.5f, 0.9f, 1}, "shape:roundrect"});
    atlas->Add({"button4", {200, 120}, {0.55f, 0.55f, 0.55f, 1}, "shape:roundrect"});
    // An alpha of 0.85 lets a little of what lies behind the panel show through.
    atlas->Add({"panel", {300, 300}, {0.1f, 0.12f, 0.18f, 0.85f}, "shape:roundrect"});
    atlas->Add({"lock", {50, 50}, {0.8f, 0.8f, 0.8f, 1}, "shape:lock"});
    atlas->Add({"gear", {70, 70}, {0.9f, 0.9f, 0.95f, 1}, "shape:gear"});
    atlas->Add({"pause", {70, 70}, {0.9f, 0.9f, 0.95f, 1}, "shape:pause"});
    atlas->Add({"delect", {170, 150}, {0.75f, 0.2f, 0.2f, 1}, "shape:bin"});
    atlas->Add({"level", {70, 70}, {0.3f, 0.35f, 0.5f, 1}, "shape:circle"});
    atlas->Add({"boss", {80, 80}, {0.8f, 0.15f, 0.15f, 1}, "shape:skull"});
    atlas->Add({"guang", {90, 90}, {1.0f, 0.95f, 0.5f, 0.8f}, "shape:ring"});
    atlas->Add({"bar", {400, 24}, {0.85f, 0.2f, 0.2f, 1}, ""});
    atlas->Add({"hand", {80, 80}, {1, 1, 1, 1}, "shape:hand"});
    atlas->Add({"video", {48, 40}, {1.0f, 0.35f, 0.3f, 1}, "shape:video"});
    atlas->Add({"done", {70, 70}, {0.3f, 0.8f, 0.35f, 1}, "shape:done"});
    atlas->Add({"check", {44, 44}, {0.45f, 1.0f, 0.5f, 1}, "shape:check"});
    atlas->Add({"open", {50, 50}, {0.85f, 0.95f, 1.0f, 0.9f}, "shape:open"});
    atlas->Add({"alert", {40, 40}, {0.95f, 0.2f, 0.2f, 1}, "shape:alert"});
    atlas->Add({"today", {140, 190}, {1.0f, 0.85f, 0.25f, 1}, "shape:roundrect"});
    atlas->Add({"barBack", {180, 30}, {0.15f, 0.17f, 0.22f, 1}, ""});
    atlas->Add({"barFill", {180, 30}, {0.3f, 0.85f, 0.4f, 1}, ""});
    return atlas;
}

std::shared_ptr<SpriteAtlas> WeaponIcons() {
    auto atlas = std::make_shared<SpriteAtlas>("SpritesWuqi");
    // The icon follows the row's TuXiang and not its key, and must be looked up by that number.
    // The table is read once, when the atlas is registered, so rows added afterwards get no icon.
    for (const auto& [lv, row] : GameAllData::Instance().GetZuanShiGouMaiData()) {
        const std::string name = std::to_string(row.TuXiang);
        // A TuXiang of 12 gives the sprite "12" with the picture "weapon12", the same id the app
        // icon draws.
        atlas->Add({name, {110, 110}, LevelColour(row.TuXiang), "weapon" + name});
    }
    return atlas;
}

}  // namespace

void RegisterAtlases(engine::World& world) {
    engine::Resources& res = world.resources();
    // Each resource is checked separately, so one registered earlier is kept while the others are
    // still added. An atlas is built only when its name is free.
    if (!res.Exists("Sprites")) res.Register<SpriteAtlas>("Sprites", GeneralSprites());
    if (!res.Exists("SpritesWuqi")) res.Register<SpriteAtlas>("SpritesWuqi", WeaponIcons());
    if (!res.Exists("Pictures"))
        res.Register<engine::ui::PictureBook>("Pictures", MakeGamePictures());
}

}  // namespace vantrel::content
