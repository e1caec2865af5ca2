/*
 * Builds the arsenal, new-weapon, free-upgrade and sell panels and registers them as templates.
 * Each builder takes the same course: load the general atlas, shade the root, put a window on it,
 * add the panel's component to the root, then create the controls and store references to them in
 * that component. Pictures and texts that depend on the weapon start blank, so the templates fix
 * only layout and wiring. Positions are offsets from the parent's centre with y pointing up.
 */
#include "content/panels/WeaponPanels.h"

#include "content/ui/LayoutKit.h"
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
#include "game/ui/PanelParts.h"
#include "game/ui/RecoverSprite.h"

#include <memory>
#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

// The bars are drawn without a sprite, so these colours are all that tells track, attack and speed
// apart.
constexpr glm::vec4 kBarBack{0.15f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 kAtkColour{0.9f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 kSpdColour{0.3f, 0.75f, 0.95f, 1.0f};

using kit::Label;
using kit::Picture;
using kit::Press;
using kit::Widget;

// Makes the child object and its picture in one step. A null atlas with an empty sprite name gives
// a blank image, used for weapon icons that are not known while the template is built.
eui::Image* PictureAt(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                      const eui::SpriteAtlas* atlas, const std::string& sprite) {
    return Picture(*Widget(parent, name, size, pos), atlas, sprite);
}

// A bar out of 100: a dark track with the filled part over it.
eui::Image* Bar(const std::string& name, GameObject& parent, glm::vec2 pos,
                const std::string& caption, glm::vec4 colour) {
    // The caption is placed from the bar's centre. With pos.x = -20 it is centred on -150 and ends
    // at -120, while the 190-wide track begins at -115, leaving a gap of 5.
    Label(parent, name + "Label", {60, 24}, {pos.x - 130.0f, pos.y}, caption, 20);
    GameObject* track = Widget(parent, name, {190, 16}, pos);
    Picture(*track, nullptr, "")->SetColor(kBarBack);
    GameObject* fillObj = Widget(*track, "fill", {190, 16});
    // Stretching ties the fill to the track, so a change of the track's size needs no second
    // change here.
    fillObj->GetComponent<eui::RectTransform>()->StretchToParent();
    auto* fill = Picture(*fillObj, nullptr, "");
    fill->SetColor(colour);
    // Filling from the left makes the bar grow rightwards; half full, it covers the left 95 of the
    // 190 units. The fill is returned and not the track, because it is the part whose amount
    // changes.
    fill->type = eui::Image::Type::Filled;
    fill->fillMethod = eui::FillMethod::Horizontal;
    fill->fillOrigin = eui::FillOrigin::Left;
    return fill;
}

// The panel root: a full-screen shade that catches every tap, and the window on it.
GameObject* PanelRoot(GameObject& root, glm::vec2 windowSize, const eui::SpriteAtlas* sprites,
                      const std::string& title) {
    kit::DimRoot(root);
    return kit::Window(root, "window", sprites, windowSize, title, 160.0f, 40);
}

// The button is placed from the window's size, so pass the same size that went to PanelRoot. The
// builders that have a close button keep it in one constant for that reason.
eui::Button* CloseButton(GameObject& window, glm::vec2 windowSize,
                         const eui::SpriteAtlas* sprites) {
    return kit::CloseButton(window, sprites, windowSize, 50.0f, 30);
}

// Returns a shared pointer, which each builder keeps in a local while it works with the raw
// pointer taken from it. Calling get() on the returned temporary would give up that hold at the
// end of the statement.
std::shared_ptr<eui::SpriteAtlas> Sprites(engine::World& world) {
    return kit::LoadAtlas(world, "Sprites");
}

// One arsenal row: icon and level, name and bars, and on the right the buy button with the
// advert button above it (an advert row can be paid either way, so neither hides the other)
// and the lock mark over the buy button.
GameObject* ArsenalRow(GameObject& parent, const eui::SpriteAtlas* sprites) {
    // The height must agree with the list's rowHeight in BuildArsenal, and the width with the
    // 620-wide view.
    GameObject* row = Widget(parent, "item", {620, 130});
    Picture(*row, sprites, "panel");
    auto* item = row->AddComponent<ArsenalItemData>();
    item->icon = PictureAt(*row, "icon", {100, 100}, {-245, 5}, nullptr, "");
    GameObject* badge = Widget(*row, "level", {54, 34}, {-200, -42});
    Picture(*badge, sprites, "level");
    item->lv = Label(*badge, "lv", {54, 34}, {0, 0}, "1", 22);
    item->nameText = Label(*row, "name", {230, 40}, {-35, 38}, "", 26);
    item->atkJD = Bar("atk", *row, {-20, -2}, "ATK", kAtkColour);
    item->spdJD = Bar("spd", *row, {-20, -36}, "SPD", kSpdColour);

    // The caption is empty because the price is shown by two children, a currency picture and a
    // number. As children they appear and vanish with the button.
    item->buyButton = Press(*row, "buy", sprites, "button3", {180, 64}, {205, -30}, "", 30);
    GameObject& buy = item->buyButton->gameObject();
    item->buttonImage = buy.GetComponent<eui::Image>();
    item->currency = PictureAt(buy, "currency", {40, 40}, {-60, 0}, sprites, "m_jinbi");
    item->currencyNum = Label(buy, "num", {120, 40}, {20, 0}, "", 24);
    // Belongs to the row and not to the buy button, so it can be shown or cleared independently of
    // the button. It lies across the button's lower edge, which is at -62.
    item->waitText = Label(*row, "wait", {180, 24}, {205, -55}, "", 18);

    // Clear of the buy button by 3 units: this one spans 5 to 61 in height, the buy button -62 to
    // 2.
    item->adsButton = Press(*row, "ads", sprites, "button3", {180, 56}, {205, 33}, "FREE", 26);
    kit::VideoMark(*item->adsButton.Get(), sprites);
    // The row data keeps the button's object as well as the button, so the whole advert offer can
    // be switched on and off. It starts off.
    item->ads = item->adsButton->gameObject().ref();
    item->ads.Get()->SetActive(false);

    // Same size and place as the buy button and created after it, so it covers the button when
    // switched on. It starts off, which leaves a new row looking unlocked.
    GameObject* lock = Widget(*row, "no", {180, 64}, {205, -30});
    Picture(*lock, sprites, "button4");
    PictureAt(*lock, "lock", {50, 50}, {0, 0}, sprites, "lock");
    item->no = lock->ref();
    lock->SetActive(false);
    return row;
}

void BuildArsenal(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    const glm::vec2 size{680, 1040};
    GameObject* window = PanelRoot(root, size, sprites, "ARSENAL");
    auto* panel = root.AddComponent<ArsenalSprite>();
    panel->window = window->ref();
    panel->closeButton = CloseButton(*window, size, sprites);

    // Spans -500 to 400 inside a window that reaches from -520 to 520, which keeps 120 units free
    // at the top for the title and the close button.
    GameObject* view = Widget(*window, "mList", {620, 900}, {0, -50});
    // A clear raycast target, so a drag anywhere in the list scrolls it.
    Picture(*view, nullptr, "", true)->SetColor({0, 0, 0, 0});
    // Clips the rows to the view; without it, rows scrolled past the edge would be drawn over the
    // title.
    view->AddComponent<eui::RectMask>();
    auto* scroll = view->AddComponent<eui::ScrollRect>();
    // Has no height of its own at this point, as it holds no rows yet.
    GameObject* content = Widget(*view, "content", {620, 0});
    scroll->content = engine::Ref<eui::RectTransform>(content->GetComponent<eui::RectTransform>());

    // The pattern row hangs from the window and not from the scrolled content, and is switched
    // off, so it is neither seen nor counted among the list's rows.
    GameObject* row = ArsenalRow(*window, sprites);
    row->SetActive(false);
    auto* list = view->AddComponent<eui::ListView>();
    list->rowTemplate = row->ref();
    // With the spacing, rows repeat every 140 units, so the 900-tall view shows six whole rows and
    // part of a seventh. A height different from that of ArsenalRow would make rows overlap or
    // drift apart.
    list->rowHeight = 130;
    list->spacing = 10;
    list->columns = 1;
    panel->mList = list;
}

void BuildCompoundWeapons(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    // The size is written in place because it is needed just once: this panel has no close button
    // to position.
    GameObject* window = PanelRoot(root, {600, 800}, sprites, "NEW WEAPON!");
    auto* panel = root.AddComponent<CompoundWeaponsSprite>();
    panel->window = window->ref();
    // The two source weapons stand at equal distances either side of the plus sign, with the
    // resulting weapon larger below them.
    panel->lastIcon1 = PictureAt(*window, "lastIcon1", {90, 90}, {-120, 250}, nullptr, "");
    Label(*window, "plus", {50, 50}, {0, 250}, "+", 40);
    panel->lastIcon2 = PictureAt(*window, "lastIcon2", {90, 90}, {120, 250}, nullptr, "");
    panel->icon = PictureAt(*window, "icon", {200, 200}, {0, 60}, nullptr, "");
    GameObject* badge = Widget(*window, "level", {70, 44}, {110, -30});
    Picture(*badge, sprites, "level");
    panel->lv = Label(*badge, "lv", {70, 44}, {0, 0}, "1", 28);
    panel->nameText = Label(*window, "name", {400, 50}, {0, -80}, "", 34);
    panel->atkJD = Bar("atk", *window, {40, -140}, "ATK", kAtkColour);
    panel->spdJD = Bar("spd", *window, {40, -180}, "SPD", kSpdColour);
    panel->getButton = Press(*window, "get", sprites, "button3", {260, 100}, {0, -300}, "GET", 30);
    // Its one button also unlocks the firing positions, so Esc goes through it.
    panel->getButton->gameObject().AddComponent<PanelWayOut>();
}

// A weapon shown by icon, level and name, for the free-upgrade panel's two sides.
void UpgradeSide(GameObject& window, const std::string& prefix, float x,
                 const eui::SpriteAtlas* sprites, engine::Ref<eui::Image>& icon,
                 engine::Ref<eui::Text>& lv, engine::Ref<eui::Text>& name) {
    // The three references are the panel's own fields, so one function can fill either side. The
    // prefix keeps the child names apart, as in "newIcon" and "upIcon", and x moves the whole
    // group: at -170 the icon is centred there and its level badge on -110, over the icon's lower
    // right corner.
    icon = PictureAt(window, prefix + "Icon", {150, 150}, {x, 110}, nullptr, "");
    GameObject* badge = Widget(window, prefix + "Lv", {64, 40}, {x + 60, 40});
    Picture(*badge, sprites, "level");
    lv = Label(*badge, "Text", {64, 40}, {0, 0}, "1", 26);
    name = Label(window, prefix + "Name", {240, 40}, {x, -10}, "", 26);
}

void BuildFreeUpGrade(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    const glm::vec2 size{640, 720};
    GameObject* window = PanelRoot(root, size, sprites, "FREE UPGRADE");
    auto* panel = root.AddComponent<FreeUpGradeSprite>();
    panel->window = window->ref();
    panel->closeButton = CloseButton(*window, size, sprites);
    UpgradeSide(*window, "new", -170, sprites, panel->newIcon, panel->newLvText, panel->newName);
    Label(*window, "arrow", {80, 50}, {0, 110}, ">>", 40);
    UpgradeSide(*window, "up", 170, sprites, panel->upIcon, panel->upLvText, panel->upName);

    // Two ways to pay, side by side: the diamond button spans -260 to -20 and the advert button 20
    // to 260. Both exist from the start, and the price reads 0 until it is set.
    panel->zsButton = Press(*window, "zs", sprites, "button2", {240, 100}, {-140, -220}, "", 30);
    GameObject& zs = panel->zsButton->gameObject();
    PictureAt(zs, "currency", {44, 44}, {-60, 0}, sprites, "m_zuanshi");
    panel->zsNum = Label(zs, "num", {120, 44}, {25, 0}, "0", 30);
    panel->adsButton =
        Press(*window, "ads", sprites, "button3", {240, 100}, {140, -220}, "FREE", 30);
    kit::VideoMark(*panel->adsButton.Get(), sprites);
}

void BuildRecover(engine::World& world, GameObject& root) {
    const auto atlas = Sprites(world);
    const eui::SpriteAtlas* sprites = atlas.get();
    const glm::vec2 size{540, 560};
    GameObject* window = PanelRoot(root, size, sprites, "SELL");
    auto* panel = root.AddComponent<RecoverSprite>();
    panel->window = window->ref();
    panel->closeButton = CloseButton(*window, size, sprites);
    // Icon and amount start blank, since the weapon being sold is not known here; the coin beside
    // the amount is fixed.
    panel->icon = PictureAt(*window, "icon", {160, 160}, {0, 80}, nullptr, "");
    PictureAt(*window, "currency", {44, 44}, {-90, -50}, sprites, "m_jinbi");
    panel->number = Label(*window, "number", {180, 44}, {20, -50}, "", 32);
    panel->sellButton =
        Press(*window, "sell", sprites, "button3", {240, 100}, {0, -180}, "SELL", 30);
}

void Register(engine::World& world, const char* path, void (*build)(engine::World&, GameObject&)) {
    engine::Resources& res = world.resources();
    // A path that is already taken keeps its first builder, which makes repeated calls harmless.
    if (res.Exists(path)) return;
    // Templates are built from the root alone, so the lambda supplies the world. It holds the
    // world by reference, so the world must outlive the template; the function pointer is copied.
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
