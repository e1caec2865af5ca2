/*
 * Sells weapon boxes from a list of weapon levels. UpdataItem fills a row and leaves the level and
 * the way to pay in lvId and buyType, which the button handlers read later. A purchase checks
 * everything first, then takes payment, then goes through UpgradeLevel, which stores the new
 * price, sends UpgradeWeaponUpdate and creates the box. The panel listens for that same event and
 * refreshes its visible rows, so prices and buttons follow each sale and each gold redraw; a
 * one-second timer does the same for the waits.
 */
#include "game/ui/ArsenalSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/AdvertRest.h"
#include "game/board/CombineController.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/core/GoldCount.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/services/ServicesManager.h"
#include "game/ui/AffordForecast.h"
#include "game/ui/CommonManager.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UiLookup.h"
#include "game/ui/WeaponPanelParts.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr float kToastSec = 1.5f;
constexpr glm::vec4 kSilhouette{0.0f, 0.0f, 0.0f, 1.0f};

// Box kinds of the arsenal's drops.
constexpr int kGoldBox = 2;
constexpr int kAdvertBox = 3;
constexpr int kDiamondBox = 4;

void Toast(const char* text) {
    if (engine::World* world = engine::World::Current())
        engine::ui::ShowToast(*world, text, kToastSec);
}

// Game seconds until the advert rows pay again.
double AdvertRestLeft(const engine::World& world) {
    // Positive means the advert rows are still resting: with arsenalAdvertAt at 130 and the clock
    // at 100, 30 seconds remain. Without a board the answer is 0, which callers read as rested.
    const CombineController* board = CombineController::instance.Get();
    return board ? board->arsenalAdvertAt - world.time().time : 0.0;
}

// Raises the level's gold price, tells the views and drops the box. Works from the level and
// kind alone, so an advert that pays after its row has gone still delivers.
void UpgradeLevel(int lv, int buyType) {
    const ZuanShiGouMai* row =
        WeaponRow(&GameAllData::Instance().GetZuanShiGouMaiData(), lv, "arsenal");
    // An unknown level changes nothing: no price, no event, no box.
    if (!row) return;
    // Every purchase counts, whatever paid for it.
    Prefs::SetWeaponGold(lv, PriceAfterPurchase(*row, CurrentPrice(*row)), true);
    // Sent after the new price is stored, so a row refilled because of this event reads the raised
    // price.
    EventManager::Instance().DispatchEvent(EventConfig::UpgradeWeaponUpdate, std::any(lv));
    // Anything but Diamonds or Advert falls through to the gold box, None included.
    const int kind = buyType == ArsenalItemData::Diamonds ? kDiamondBox
                     : buyType == ArsenalItemData::Advert ? kAdvertBox
                                                          : kGoldBox;
    if (CombineController* board = CombineController::instance.Get()) board->CreateBox(lv, kind);
}

// A missing board counts as a full one, so both ways of buying stop before any payment or advert.
bool BoardHasRoom() {
    CombineController* board = CombineController::instance.Get();
    return board && board->HaveWeaponPos();
}

}  // namespace

// ---- one row

void ArsenalItemData::Awake() {
    LoadData();
    // The click handlers hold a Ref, not a raw pointer, and do nothing once the row is gone.
    const engine::Ref<ArsenalItemData> self(this);
    if (engine::ui::Button* b = buyButton.Get())
        b->onClick.AddListener([self] {
            if (ArsenalItemData* item = self.Get()) item->BuyWeapon();
        });
    if (engine::ui::Button* b = adsButton.Get())
        b->onClick.AddListener([self] {
            if (ArsenalItemData* item = self.Get()) item->BuyAds();
        });
}

// Runs from both Awake and UpdataItem, so it doesn't matter which comes first. Each pointer is
// fetched only while it is null.
void ArsenalItemData::LoadData() {
    if (!zuanShiGouMai) zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    if (!zuanShiQiang) zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    if (!SpritesAtlas) SpritesAtlas = LoadAtlas("Sprites");
    if (!SpritesWuqi) SpritesWuqi = LoadAtlas("SpritesWuqi");
}

void ArsenalItemData::UpdataItem(int index) {
    LoadData();
    // Reset before the first early return, so a row that can't be filled can't be bought through
    // BuyWeapon under its previous level's terms.
    buyType = None;
    const ZuanShiGouMai* row = WeaponRow(zuanShiGouMai, index, "arsenal");
    if (!row) return;
    lvId = index;
    gameObject().SetName(std::to_string(row->ZuanShiLv));
    ShowWeapon({icon.Get(), nameText.Get(), lv.Get(), atkJD.Get(), spdJD.Get()}, SpritesWuqi.get(),
               *row);
    // Rows are recycled and not every branch below sets these three, so they are cleared up front.
    ui::SetActive(ads, false);
    ui::SetActive(no, false);
    if (auto* wait = waitText.Get()) wait->SetText("");

    // The limits between gold, advert, diamond and locked rows are looked up by the player's best
    // weapon level, so they move as the player advances.
    const int best = Prefs::UserWeaponLevel();
    auto q = zuanShiQiang->find(best);
    if (q == zuanShiQiang->end()) {
        engine::log::Error().error("arsenal: ZuanShiQiang has no row for best weapon level {}",
                                   best);
        // Without limits the row is shown locked, and buyType stays None.
        ui::SetActive(no, true);
        return;
    }
    const engine::ui::SpriteAtlas* sprites = SpritesAtlas.get();
    auto look = [&](const char* button, const char* coin) {
        if (sprites && buttonImage) buttonImage->SetSprite(*sprites, button);
        if (sprites && currency) currency->SetSprite(*sprites, coin);
    };
    auto diamondPrice = [&] {
        if (currencyNum) currencyNum->SetText(std::to_string(row->ZuanShGouMai));
    };

    // The limits are tested in rising order. If JinBi were 4, ADS 6 and ZuanShiLv 8, levels 1 to 4
    // would cost gold, 5 and 6 an advert, 7 and 8 diamonds, and 9 upwards would be locked.
    if (index <= q->second.JinBi) {
        const GoldCount price = CurrentPrice(*row);
        if (currencyNum) currencyNum->SetText(price.ToShowString(stringBuilder));
        const bool affordable = Prefs::UserJB().CompareGoldCount(price);
        // A gold row the player can't afford gets None, so pressing it spends nothing; a later
        // refresh turns it back to Gold once the gold suffices.
        buyType = affordable ? Gold : None;
        if (auto* wait = waitText.Get()) wait->SetText(AffordText(price));
        look(affordable ? "button3" : "button4", "m_jinbi");
    } else if (index <= q->second.ADS) {
        buyType = Advert;
        const double rest = AdvertRestLeft(world());
        // The advert button and the countdown exclude each other: the button appears only when the
        // rest is over.
        ui::SetActive(ads, rest <= 0.0);
        if (auto* wait = waitText.Get(); wait && rest > 0.0) wait->SetText(WaitText(rest));
        // The main button under the advert one pays diamonds; recycled rows must not keep the
        // previous level's price.
        look("button2", "m_zuanshi");
        diamondPrice();
    } else if (index > q->second.ZuanShiLv) {
        ui::SetActive(no, true);
        look("button4", "m_zuanshi");
        diamondPrice();
        // Only levels above the best one are blacked out. A locked level at or below the best
        // keeps its picture.
        if (index > best && icon) icon->SetColor(kSilhouette);
    } else {
        buyType = Diamonds;
        look("button2", "m_zuanshi");
        diamondPrice();
    }
}

// Every test comes before the payment, so a purchase that is turned down costs nothing. Room is
// tested first, which means a full board shows its message even on a locked row.
void ArsenalItemData::BuyWeapon() {
    if (!BoardHasRoom()) {
        Toast("Not enough space!");
        return;
    }
    if (buyType == None) return;
    const ZuanShiGouMai* row = WeaponRow(zuanShiGouMai, lvId, "arsenal");
    if (!row) return;
    CommonManager* common = CommonManager::instance.Get();
    if (!common) {
        engine::log::Error().error("arsenal: buying needs the currency counters");
        return;
    }
    if (buyType == Gold) {
        // The price is worked out afresh, since it may have risen since the row was filled.
        const GoldCount price = CurrentPrice(*row);
        // The row was filled earlier; the gold may have gone since.
        if (!Prefs::UserJB().CompareGoldCount(price)) {
            UpdataItem(lvId);
            return;
        }
        common->SubMoneyJB(price);
    } else {
        // Reached by Diamonds and Advert rows alike. Too few diamonds opens the store instead of
        // buying.
        if (Prefs::UserZS() < row->ZuanShGouMai) {
            if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
            return;
        }
        Toast("Purchase successful");
        // AddMoneyZS takes a signed amount: with 50 diamonds and a price of 20, adding -20 leaves
        // 30.
        common->AddMoneyZS(-row->ZuanShGouMai);
    }
    Upgrade();
}

void ArsenalItemData::BuyAds() {
    if (!BoardHasRoom()) return;
    ServicesManager* service = ServicesManager::instance.Get();
    if (!service) return;
    // Tested again here because the row may have been filled before the rest began, with its
    // advert button still showing.
    if (AdvertRestLeft(world()) > 0.0) return;
    // Copied because the list may give this row another level, or destroy it, while the advert
    // plays. For the same reason the callback calls UpgradeLevel directly and not Upgrade.
    const int level = lvId;
    service->ShowRewardedAd("ArsenalBuy",
                            [level, &w = world()] {
                                // Paid: the advert rows rest like the board's advert rewards.
                                if (CombineController* board = CombineController::instance.Get())
                                    board->arsenalAdvertAt =
                                        w.time().time + advert_rest::RestSec(BasePrice(level),
                                                                             board->LineOutput(),
                                                                             0.0f);
                                Toast("Purchase successful");
                                UpgradeLevel(level, Advert);
                            },
                            {});
}

void ArsenalItemData::Upgrade() {
    UpgradeLevel(lvId, buyType);
}

// ---- the panel

void ArsenalSprite::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    SpritesAtlas = LoadAtlas("Sprites");
    SpritesWuqi = LoadAtlas("SpritesWuqi");
    const engine::Ref<ArsenalSprite> self(this);
    if (engine::ui::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (ArsenalSprite* panel = self.Get()) panel->CloseWindows();
        });
}

void ArsenalSprite::Start() {
    EventManager::Instance().AddListener(EventConfig::UpgradeWeaponUpdate,
                                         MakeEventHandler(this, &ArsenalSprite::UpdataWeapons));
    // Lets OnDestroy skip the removal when the panel goes before Start has run.
    listening_ = true;
    PopIn(window.Get());
    engine::ui::ListView* list = mList.Get();
    if (!list) {
        engine::log::Error().error("arsenal: the panel has no list");
        return;
    }
    // List rows count from 0 and weapon levels from 1, so row 0 shows level 1. The list length is
    // the table size, which relies on the table's levels running from 1 without gaps.
    list->Init(static_cast<int>(zuanShiGouMai->size()), [](engine::GameObject& row, int index) {
        if (auto* item = row.GetComponent<ArsenalItemData>()) item->UpdataItem(index + 1);
    });
    // The best level's neighbourhood first: level W - 6 at the top.
    list->ScrollToRow(std::max(0, Prefs::UserWeaponLevel() - 7));
}

// The rows' waits count down and an advert row's rest runs out while the panel stays open.
void ArsenalSprite::Update() {
    refreshIn_ -= world().time().deltaTime;
    if (refreshIn_ > 0.0f) return;
    // Set to a full second rather than increased by one, so a frame of 2.5 seconds causes one
    // refresh and not several in a row.
    refreshIn_ = 1.0f;
    if (engine::ui::ListView* list = mList.Get()) list->RefreshVisible();
}

void ArsenalSprite::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    // Must name the same event, object and method as the AddListener call in Start.
    EventManager::Instance().RemoveListener(EventConfig::UpgradeWeaponUpdate,
                                            MakeEventHandler(this, &ArsenalSprite::UpdataWeapons));
}

// Also reached through CommonManager::UpdateMoney, because a change in gold can change which rows
// are affordable. The event's level is ignored and all visible rows are refreshed.
void ArsenalSprite::UpdataWeapons(const std::string& /*eventName*/, const std::any& /*data*/) {
    if (engine::ui::ListView* list = mList.Get()) list->RefreshVisible();
}

void ArsenalSprite::CloseWindows() {
    Destroy(&gameObject());
    ShowCloseInterstitial();
}

}  // namespace vantrel
