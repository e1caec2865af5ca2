#include "content/panels/WeaponPanels.h"

#include "content/ui/Atlases.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ui/ArsenalSprite.h"
#include "game/ui/CompoundWeaponsSprite.h"
#include "game/ui/FreeUpGradeSprite.h"
#include "game/ui/RecoverSprite.h"

#include <memory>
#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

constexpr int kUiLayer = 5;
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kBarBack{0.15f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 kAtkColour{0.9f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 kSpdColour{0.3f, 0.75f, 0.95f, 1.0f};

// Widgets are placed by their centre, relative to the parent's centre.
GameObject* Widget(engine::World& world, const std::string& name, GameObject& parent,
                   glm::vec2 size, glm::vec2 pos = {}) {
    GameObject* obj = eui::CreateWidget(world, name, &parent, size, pos);
    obj->SetLayer(kUiLayer);
    return obj;
}

eui::Image* Picture(GameObject& obj, const eui::SpriteAtlas* atlas, const std::string& sprite,
                    bool hit = false) {
    auto* image = obj.AddComponent<eui::Image>();
    if (atlas && !sprite.empty()) image->SetSprite(*atlas, sprite);
    image->SetRaycastTarget(hit);
    return image;
}

eui::Image* PictureAt(engine::World& world, const std::string& name, GameObject& parent,
                      glm::vec2 size, glm::vec2 pos, const eui::SpriteAtlas* atlas,
                      const std::string& sprite) {
    return Picture(*Widget(world, name, parent, size, pos), atlas, sprite);
}

eui::Text* Label(engine::World& world, const std::string& name, GameObject& parent, glm::vec2 size,
                 glm::vec2 pos, std::string text, int fontSize = 28) {
    auto* label = Widget(world, name, parent, size, pos)->AddComponent<eui::Text>(std::move(text));
    label->SetFontSize(fontSize);
    label->SetRaycastTarget(false);
    return label;
}

eui::Button* ButtonAt(engine::World& world, const std::string& name, GameObject& parent,
                      glm::vec2 size, glm::vec2 pos, const eui::SpriteAtlas* atlas,
                      const std::string& sprite, const std::string& text = {}) {
    GameObject* obj = Widget(world, name, parent, size, pos);
    Picture(*obj, atlas, sprite, true);
    if (!text.empty()) Label(world, "Text", *obj, size, {0, 0}, text, 30);
    return obj->AddComponent<eui::Button>();
}

// A bar out of 100: a dark track with the filled part over it.
eui::Image* Bar(engine::World& world, const std::string& name, GameObject& parent, glm::vec2 pos,
                const std::string& caption, glm::vec4 colour) {
    Label(world, name + "Label", parent, {60, 24}, {pos.x - 130.0f, pos.y}, caption, 20);
    GameObject* track = Widget(world, name, parent, {190, 16}, pos);
    Picture(*track, nullptr, "")->SetColor(kBarBack);
    GameObject* fillObj = Widget(world, "fill", *track, {190, 16});
    fillObj->GetComponent<eui::RectTransform>()->StretchToParent();
    auto* fill = Picture(*fillObj, nullptr, "");
    fill->SetColor(colour);
    fill->type = eui::Image::Type::Filled;
    fill->fillMethod = eui::FillMethod::Horizontal;
    fill->fillOrigin = eui::FillOrigin::Left;
    return fill;
}

// The panel root: a full-screen shade that catches every tap, and the window on it.
GameObject* PanelRoot(engine::World& world, GameObject& root, glm::vec2 windowSize,
                      const eui::SpriteAtlas* sprites, const std::string& title) {
    root.SetLayer(kUiLayer);
    auto* rect = root.AddComponent<eui::RectTransform>();
    rect->StretchToParent();
    Picture(root, nullptr, "", true)->SetColor(kShade);
    GameObject* window = Widget(world, "window", root, windowSize);
    Picture(*window, sprites, "panel", true);
    Label(world, "title", *window, {windowSize.x - 160.0f, 60}, {0, windowSize.y / 2 - 50}, title,
          40);
    return window;
}

eui::Button* CloseButton(engine::World& world, GameObject& window, glm::vec2 windowSize,
                         const eui::SpriteAtlas* sprites) {
    return ButtonAt(world, "close", window, {70, 70},
                    {windowSize.x / 2 - 50, windowSize.y / 2 - 50}, sprites, "button4", "X");
}

std::shared_ptr<eui::SpriteAtlas> Sprites(engine::World& world) {
    RegisterAtlases(world);
    return world.resources().Load<eui::SpriteAtlas>("Sprites");
}

// One arsenal row: icon and level, name and bars, and the buy button with the advert button
// and the lock mark over it.
GameObject* ArsenalRow(engine::World& world, GameObject& parent, const eui::SpriteAtlas* sprites) {
    GameObject* row = Widget(world, "item", parent, {620, 130});
    Picture(*row, sprites, "panel");
    auto* item = row->AddComponent<ArsenalItemData>();
    item->icon = PictureAt(world, "icon", *row, {100, 100}, {-245, 5}, nullptr, "");
    GameObject* badge = Widget(world, "level", *row, {54, 34}, {-200, -42});
    Picture(*badge, sprites, "level");
    item->lv = Label(world, "lv", *badge, {54, 34}, {0, 0}, "1", 22);
    item->nameText = Label(world, "name", *row, {230, 40}, {-35, 38}, "", 26);
    item->atkJD = Bar(world, "atk", *row, {-20, -2}, "ATK", kAtkColour);
    item->spdJD = Bar(world, "spd", *row, {-20, -36}, "SPD", kSpdColour);

    item->buyButton = ButtonAt(world, "buy", *row, {180, 90}, {205, 0}, sprites, "button3");
    GameObject& buy = item->buyButton->gameObject();
    item->buttonImage = buy.GetComponent<eui::Image>();
    item->currency = PictureAt(world, "currency", buy, {40, 40}, {-60, 0}, sprites, "m_jinbi");
    item->currencyNum = Label(world, "num", buy, {120, 40}, {20, 0}, "", 24);

    item->adsButton = ButtonAt(world, "ads", *row, {180, 90}, {205, 0}, sprites, "button3", "FREE");
    item->ads = item->adsButton->gameObject().ref();
    item->ads.Get()->SetActive(false);

    GameObject* lock = Widget(world, "no", *row, {180, 90}, {205, 0});
    Picture(*lock, sprites, "button4");
    PictureAt(world, "lock", *lock, {50, 50}, {0, 0}, sprites, "lock");
    item->no = lock->ref();
    lock->SetActive(false);
    return row;
}

void BuildArsenal(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    const glm::vec2 size{680, 1040};
    GameObject* window = PanelRoot(world, root, size, sprites, "ARSENAL");
    auto* panel = root.AddComponent<ArsenalSprite>();
    panel->window = window->ref();
    panel->closeButton = CloseButton(world, *window, size, sprites);

    GameObject* view = Widget(world, "mList", *window, {620, 900}, {0, -50});
    // A clear raycast target, so a drag anywhere in the list scrolls it.
    Picture(*view, nullptr, "", true)->SetColor({0, 0, 0, 0});
    view->AddComponent<eui::RectMask>();
    auto* scroll = view->AddComponent<eui::ScrollRect>();
    GameObject* content = Widget(world, "content", *view, {620, 0});
    scroll->content = engine::Ref<eui::RectTransform>(content->GetComponent<eui::RectTransform>());

    GameObject* row = ArsenalRow(world, *window, sprites);
    row->SetActive(false);
    auto* list = view->AddComponent<eui::ListView>();
    list->rowTemplate = row->ref();
    list->rowHeight = 130;
    list->spacing = 10;
    list->columns = 1;
    panel->mList = list;
}

void BuildCompoundWeapons(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    GameObject* window = PanelRoot(world, root, {600, 800}, sprites, "NEW WEAPON!");
    auto* panel = root.AddComponent<CompoundWeaponsSprite>();
    panel->window = window->ref();
    panel->lastIcon1 = PictureAt(world, "lastIcon1", *window, {90, 90}, {-120, 250}, nullptr, "");
    Label(world, "plus", *window, {50, 50}, {0, 250}, "+", 40);
    panel->lastIcon2 = PictureAt(world, "lastIcon2", *window, {90, 90}, {120, 250}, nullptr, "");
    panel->icon = PictureAt(world, "icon", *window, {200, 200}, {0, 60}, nullptr, "");
    GameObject* badge = Widget(world, "level", *window, {70, 44}, {110, -30});
    Picture(*badge, sprites, "level");
    panel->lv = Label(world, "lv", *badge, {70, 44}, {0, 0}, "1", 28);
    panel->nameText = Label(world, "name", *window, {400, 50}, {0, -80}, "", 34);
    panel->atkJD = Bar(world, "atk", *window, {40, -140}, "ATK", kAtkColour);
    panel->spdJD = Bar(world, "spd", *window, {40, -180}, "SPD", kSpdColour);
    panel->getButton =
        ButtonAt(world, "get", *window, {260, 100}, {0, -300}, sprites, "button3", "GET");
}

// A weapon shown by icon, level and name, for the free-upgrade panel's two sides.
void UpgradeSide(engine::World& world, GameObject& window, const std::string& prefix, float x,
                 const eui::SpriteAtlas* sprites, engine::Ref<eui::Image>& icon,
                 engine::Ref<eui::Text>& lv, engine::Ref<eui::Text>& name) {
    icon = PictureAt(world, prefix + "Icon", window, {150, 150}, {x, 110}, nullptr, "");
    GameObject* badge = Widget(world, prefix + "Lv", window, {64, 40}, {x + 60, 40});
    Picture(*badge, sprites, "level");
    lv = Label(world, "Text", *badge, {64, 40}, {0, 0}, "1", 26);
    name = Label(world, prefix + "Name", window, {240, 40}, {x, -10}, "", 26);
}

void BuildFreeUpGrade(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    const glm::vec2 size{640, 720};
    GameObject* window = PanelRoot(world, root, size, sprites, "FREE UPGRADE");
    auto* panel = root.AddComponent<FreeUpGradeSprite>();
    panel->window = window->ref();
    panel->closeButton = CloseButton(world, *window, size, sprites);
    UpgradeSide(world, *window, "new", -170, sprites, panel->newIcon, panel->newLvText,
                panel->newName);
    Label(world, "arrow", *window, {80, 50}, {0, 110}, ">>", 40);
    UpgradeSide(world, *window, "up", 170, sprites, panel->upIcon, panel->upLvText, panel->upName);

    panel->zsButton = ButtonAt(world, "zs", *window, {240, 100}, {-140, -220}, sprites, "button2");
    GameObject& zs = panel->zsButton->gameObject();
    PictureAt(world, "currency", zs, {44, 44}, {-60, 0}, sprites, "m_zuanshi");
    panel->zsNum = Label(world, "num", zs, {120, 44}, {25, 0}, "0", 30);
    panel->adsButton =
        ButtonAt(world, "ads", *window, {240, 100}, {140, -220}, sprites, "button3", "FREE");
}

void BuildRecover(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    const glm::vec2 size{540, 560};
    GameObject* window = PanelRoot(world, root, size, sprites, "SELL");
    auto* panel = root.AddComponent<RecoverSprite>();
    panel->window = window->ref();
    panel->closeButton = CloseButton(world, *window, size, sprites);
    panel->icon = PictureAt(world, "icon", *window, {160, 160}, {0, 80}, nullptr, "");
    PictureAt(world, "currency", *window, {44, 44}, {-90, -50}, sprites, "m_jinbi");
    panel->number = Label(world, "number", *window, {180, 44}, {20, -50}, "", 32);
    panel->sellButton =
        ButtonAt(world, "sell", *window, {240, 100}, {0, -180}, sprites, "button3", "SELL");
}

void Register(engine::World& world, const char* path, void (*build)(engine::World&, GameObject&)) {
    engine::Resources& res = world.resources();
    if (res.Exists(path)) return;
    res.RegisterTemplate(path, [&world, build](GameObject& root) { build(world, root); });
}

}  // namespace

void RegisterWeaponPanels(engine::World& world) {
    Register(world, kArsenalPanel, BuildArsenal);
    Register(world, kCompoundWeaponsPanel, BuildCompoundWeapons);
    Register(world, kFreeUpGradePanel, BuildFreeUpGrade);
    Register(world, kRecoverPanel, BuildRecover);
}

}  // namespace vantrel::content
