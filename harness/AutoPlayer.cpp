#include "harness/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/GoldCount.h"
#include "game/data/Prefs.h"
#include "game/monsters/MonsterBase.h"
#include "game/ui/FireSpirte.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UnlockPlayerSprite.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vantrel {
namespace {

constexpr double kDecisionSec = 0.5;
constexpr int kRedBoxLevel = 5;  // opens a panel instead of a weapon: left alone

struct Slot {
    int number;
    const WeaponsPlatform* platform;
    bool firing;
};

std::vector<Slot> Slots(const CombineController& board, const BoardLayout& layout) {
    std::vector<Slot> out;
    for (const SlotId id : layout.All())
        if (const WeaponsPlatform* s = SlotAt(board, id))
            out.push_back({layout.Number(id), s, id.IsFiring()});
    return out;
}

bool Lower(const std::string& name, const char* word) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    return n.find(word) != std::string::npos;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (engine::GameObject* o = object.transform().parent(); o; o = o->transform().parent())
        path = o->name() + "/" + path;
    return path;
}

bool IsAdvertButton(const std::string& name) {
    return Lower(name, "ads") || Lower(name, "advert");
}

// Diamonds kept for the next firing position to buy; speed-ups only come out of the rest.
int DiamondReserve() {
    const BoardLayout layout = BoardLayout::Current();
    for (const SlotId id : layout.Bought())
        if (Prefs::GetBoxHaveMan(layout.Number(id)) != 1) return layout.Price(id);
    return 0;
}

bool CanBuySpeedUp() {
    return Prefs::UserZS() >= DiamondReserve() + FireSpirte::kPrice;
}

// The button a player presses on this panel: an advert when the profile takes them, a
// diamond purchase on the unlock and speed-up panels when the diamonds are there, else a
// free claim or the close button; never an advert for the no-advert player.
std::optional<std::string> PanelButton(engine::GameObject& panel, bool adverts,
                                       bool* advertPicked) {
    std::vector<engine::ui::Button*> buttons;
    panel.GetComponentsInChildren<engine::ui::Button>(buttons);
    const UnlockPlayerSprite* unlock = panel.GetComponent<UnlockPlayerSprite>();
    const CombineController* board = CombineController::instance.Get();
    // One speed-up a period: a second press on the same panel would buy the next grade.
    const bool diamondBuy =
        (unlock && Prefs::GetBoxHaveMan(unlock->pos) != 1 &&
         Prefs::UserZS() >= UnlockPlayerSprite::Price(unlock->pos)) ||
        (panel.GetComponent<FireSpirte>() && board && board->fireTimeGrade == 0 && CanBuySpeedUp());
    engine::ui::Button* pick = nullptr;
    int rank = 0;
    for (auto* b : buttons) {
        if (!b->interactable() || !b->gameObject().activeInHierarchy()) continue;
        const std::string& n = b->gameObject().name();
        int r = 1;
        if (IsAdvertButton(n)) {
            if (!adverts) continue;
            r = 5;
        } else if (Lower(n, "buy")) {
            if (!diamondBuy) continue;
            r = 4;
        } else if (Lower(n, "get") || Lower(n, "ok") || Lower(n, "confirm")) {
            r = 3;
        } else if (Lower(n, "close")) {
            r = 2;
        } else if (Lower(n, "zs")) {
            continue;  // diamonds for a box upgrade: kept for positions and speed-ups
        }
        if (r > rank) {
            pick = b;
            rank = r;
        }
    }
    if (!pick) return std::nullopt;
    *advertPicked = rank == 5;
    return PathOf(pick->gameObject());
}

engine::ScriptEvent Drag(int from, int to) {
    engine::ScriptEvent e;
    e.kind = engine::ScriptEvent::Kind::Drag;
    e.from = from;
    e.to = to;
    return e;
}

engine::ScriptEvent SellDrag(int from) {
    engine::ScriptEvent e;
    e.kind = engine::ScriptEvent::Kind::Drag;
    e.from = from;
    e.text = "GameSprite/delect";
    return e;
}

engine::ScriptEvent Tap(int slot) {
    engine::ScriptEvent e;
    e.kind = engine::ScriptEvent::Kind::Tap;
    e.slot = slot;
    return e;
}

engine::ScriptEvent Click(std::string path) {
    engine::ScriptEvent e;
    e.kind = engine::ScriptEvent::Kind::Click;
    e.text = std::move(path);
    return e;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::ScriptHooks hooks, Profile profile)
    : hooks_(std::move(hooks)), profile_(profile) {}

std::optional<engine::ScriptEvent> AutoPlayer::Choose(engine::World& world) const {
    return Decide(world, nullptr);
}

std::optional<engine::ScriptEvent> AutoPlayer::Decide(engine::World& world,
                                                      engine::ObjectRef* advertOn) const {
    const CombineController* board = CombineController::instance.Get();
    if (!board) return std::nullopt;
    if (SpritesManager* panels = SpritesManager::instance.Get()) {
        // The newest panel is the last child the manager opened.
        auto& children = panels->gameObject().transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->activeInHierarchy() || panels->OpenPanels().empty()) continue;
            const bool adverts = profile_ == Profile::Adverts && advertPanel_.Get() != *it;
            bool advert = false;
            if (auto path = PanelButton(**it, adverts, &advert)) {
                if (advert && advertOn) *advertOn = engine::ObjectRef(*it);
                return Click(*path);
            }
        }
    }
    const BoardLayout layout = BoardLayout::Current();
    switch (Prefs::Guide()) {
        case 0:
            return Click("GameSprite/guide1");
        case 1:
            return Drag(2, 3);
        case 2:
            return Drag(3, layout.Number(SlotId::Firing(0)));
        default:
            break;
    }
    const bool adverts = profile_ == Profile::Adverts;
    const std::vector<Slot> slots = Slots(*board, layout);
    // A red box opens for an advert only.
    for (const Slot& s : slots)
        if (!s.firing && s.platform->box.Get() && (s.platform->boxLv != kRedBoxLevel || adverts))
            return Tap(s.number);
    // The bought firing positions are bought, in order, as soon as the diamonds are there.
    for (const SlotId id : layout.Bought()) {
        const int position = layout.Number(id);
        if (Prefs::GetBoxHaveMan(position) == 1) continue;
        if (Prefs::UserZS() >= layout.Price(id)) return Tap(position);
        break;
    }

    // Best weapon waiting on the merge slots.
    const Slot* best = nullptr;
    for (const Slot& s : slots)
        if (!s.firing && s.platform->HoldsWeapon() &&
            (!best || s.platform->level > best->platform->level))
            best = &s;
    if (best) {
        for (const Slot& s : slots) {
            if (!s.firing || !s.platform->isEquip) continue;
            if (!s.platform->HoldsWeapon() || s.platform->level < best->platform->level)
                return Drag(best->number, s.number);
        }
    }
    // A pair of equal weapons: merge onto the one that fights, if either does.
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& a = slots[i];
        if (!a.platform->isEquip || !a.platform->HoldsWeapon() || a.platform->level >= 30) continue;
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const Slot& b = slots[j];
            if (!b.platform->isEquip || !b.platform->HoldsWeapon() ||
                b.platform->level != a.platform->level)
                continue;
            return b.firing ? Drag(a.number, b.number) : Drag(b.number, a.number);
        }
    }
    if (const GameSprite* hud = GameSprite::instance.Get()) {
        const bool advertShown = hud->adsJinbi && hud->adsJinbi->gameObject().activeInHierarchy();
        // While the advert offer shows, a press on the buy button may land on it.
        if (board->HaveWeaponPos() && !advertShown &&
            Prefs::UserJB().CompareGoldCount(hud->OfferedPrice()))
            return Click("GameSprite/buy");
        if (adverts && advertShown && hud->BuyWeaponAdsType == 2)
            return Click("GameSprite/adsJinbi");
        // A fire speed-up for a boss fight, out of the diamonds not kept for a position.
        if (hud->bossMoster.Get() && board->fireTimeGrade == 0 && CanBuySpeedUp())
            return Click("GameSprite/dowm/fire");
    }
    // A full board with nothing to merge: the weakest waiting weapon makes room.
    if (!board->HaveWeaponPos()) {
        const Slot* weakest = nullptr;
        for (const Slot& s : slots)
            if (!s.firing && s.platform->HoldsWeapon() &&
                (!weakest || s.platform->level < weakest->platform->level))
                weakest = &s;
        if (weakest) return SellDrag(weakest->number);
    }
    (void)world;
    return std::nullopt;
}

void AutoPlayer::BeforeFrame(engine::World& world) {
    if (action_) {
        action_->BeforeFrame(world);
        if (!action_->finished()) return;
        action_.reset();
    }
    if (world.time().time + 1e-6 < nextDecision_) return;
    nextDecision_ = world.time().time + kDecisionSec;
    engine::ObjectRef advertOn;
    std::optional<engine::ScriptEvent> e = Decide(world, &advertOn);
    if (!e) return;
    if (advertOn) advertPanel_ = advertOn;
    e->t = world.time().time;
    action_.emplace(std::vector<engine::ScriptEvent>{*e}, hooks_, false);
    action_->BeforeFrame(world);
}

}  // namespace vantrel
