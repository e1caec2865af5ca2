// The currency counters, the tip and the scene cover (CommonManager).
#include "content/ui/HudContent.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/DonotDestroy.h"
#include "game/ui/CommonManager.h"
#include "game/ui/TipsSprite1.h"

namespace vantrel::content {

using engine::GameObject;
namespace eui = engine::ui;
using kit::Label;
using kit::Picture;
using kit::Pin;

// Does nothing once a CommonManager lives, so a repeated call can't add a second set of counters.
// The two counters hang on top, the part AdaptedCanvas hands back through its last argument; the
// tip and the cover hang on the root itself.
void BuildCounters(engine::World& world) {
    if (CommonManager::instance) return;
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    world.Build([&] {
        GameObject* top = nullptr;
        GameObject* root = kit::AdaptedCanvas(world, "CommonManager", kCountersOrder, &top);
        root->AddComponent<DonotDestroy>();
        auto* common = root->AddComponent<CommonManager>();

        GameObject* gold = kit::Pinned(*top, "jinbiTrans", {240, 64}, Pin::Top, {-190, -44});
        Picture(*gold, atlas.get(), "panel");
        GameObject* coin = eui::CreateWidget(world, "icon", gold, {56, 56}, {-90, 0});
        Picture(*coin, atlas.get(), "m_jinbi");
        // The icon, 56 wide at -90, ends at -62 and this label, 160 wide at 25, begins at -55, so
        // a long amount has to grow past the label's own width before it meets the coin.
        common->jinbi = Label(*gold, "num", {160, 56}, {25, 0}, "0", 30);
        common->jinbiTrans = gold->ref();

        GameObject* zs = kit::Pinned(*top, "zsTrans", {200, 64}, Pin::Top, {200, -44});
        Picture(*zs, atlas.get(), "panel");
        GameObject* gem = eui::CreateWidget(world, "icon", zs, {56, 56}, {-70, 0});
        Picture(*gem, atlas.get(), "m_zuanshi");
        common->zhuangshi = Label(*zs, "num", {130, 56}, {25, 0}, "0", 30);
        common->zsTrans = zs->ref();

        // Centred on the screen: a shown tip sits at its parent's centre.
        GameObject* tip = kit::Pinned(*root, "tips1", {360, 140}, Pin::Middle, {0, 0});
        Picture(*tip, atlas.get(), "panel");
        auto* tipSprite = tip->AddComponent<TipsSprite1>();
        tipSprite->title = Label(*tip, "title", {340, 40}, {0, 40}, "", 30);
        GameObject* tipIcon = eui::CreateWidget(world, "icon", tip, {70, 70}, {-80, -20});
        tipSprite->icon = Picture(*tipIcon, atlas.get(), "tips1");
        tipSprite->num = Label(*tip, "num", {160, 50}, {40, -20}, "", 30);
        // Hidden only after its parts are in place; common then holds a reference to the whole
        // tip, while TipsSprite1 holds the parts it fills in.
        tip->SetActive(false);
        common->tips1 = tip->ref();

        // Made after the counters and the tip, so it lies over them; built earlier, it would leave
        // them showing through a black screen.
        GameObject* cover = kit::Stretched(*root, "JumpScene");
        auto* coverImage = cover->AddComponent<eui::Image>();
        coverImage->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        // The cover fades; taps go through it to the game beneath.
        coverImage->SetRaycastTarget(false);
        common->JumpScene = coverImage;
    });
}

}  // namespace vantrel::content
