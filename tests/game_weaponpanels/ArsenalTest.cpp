// The arsenal: row kinds by best level, the scroll, and buying from a row.
#include "PanelFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toast.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/ui/ArsenalSprite.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace vantrel::testing {
namespace {

// Opens the arsenal through its HUD button and checks what its rows show and what a press on them
// does to money, prices and board. ShapeRow, where used, must come before Start, since it replaces
// the table the game reads; Open comes after it, once the saved state is in place. Row then turns
// a weapon level into the list's row object. Purchases are judged by the stored values in Prefs,
// the slots on the board, and the texts of both the panel and the HUD.
struct ArsenalGame : PanelGame {
    // Opens the arsenal from the HUD button and lets it start.
    ArsenalSprite& Open() {
        Click(hud().gameObject().Find("dowm/arsenal"));
        Run(kFrame);
        ArsenalSprite* panel = Panel<ArsenalSprite>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    ArsenalItemData* Row(ArsenalSprite& panel, int lv) {
        // The list counts from 0 and levels from 1, so level 6 is index 5. The result is null
        // where the list holds no row object for that level, and since rows are recycled, a
        // pointer kept across a scroll may come to show another level.
        engine::GameObject* row = panel.mList->RowAt(lv - 1);
        return row ? row->GetComponent<ArsenalItemData>() : nullptr;
    }
    // The progress row of best level `best` with these sale limits, whatever the shipped
    // table holds; before Start.
    void ShapeRow(int best, int jinBi, int ads, int zuanShi) {
        // Works on a copy of the real table, so the other rows and fields keep their shipped
        // values. The edited text is registered under the same path, and Clear drops the data
        // already parsed so that the next read picks up the edit.
        nlohmann::json rows =
            nlohmann::json::parse(*GameAllData::ReadContentFile("config/ZuanShiQiang"));
        for (auto& r : rows)
            if (r["XulieID"] == best) {
                r["JinBi"] = jinBi;
                r["ADS"] = ads;
                r["ZuanShiLv"] = zuanShi;
            }
        world.resources().RegisterText("config/ZuanShiQiang", rows.dump());
        GameAllData::Instance().Clear();
    }
    std::string PriceText(ArsenalSprite& panel, int lv) {
        ArsenalItemData* row = Row(panel, lv);
        // A missing row gives a text that matches no price, so the comparison fails with a
        // readable message.
        return row ? row->currencyNum->text() : "<no row>";
    }
};

TEST(ArsenalRows, KindsFollowTheBestLevelsRow) {
    ArsenalGame g;
    // Best level 12 with gold up to 8, adverts to 9 and diamonds to 11.
    g.ShapeRow(12, 8, 9, 11);
    g.Start([] {
        // Buys level 6, not level 7.
        const ZuanShiGouMai& six = PanelGame::Row(6);
        Prefs::SetUserJB(GoldCount(six.JinBiGouMai * 1.5f, six.GouMaiDanWei));
        Prefs::SetUserWeaponLevel(12);
    });
    ArsenalSprite& panel = g.Open();
    ASSERT_FALSE(panel.mList->VisibleIndexes().empty());
    EXPECT_EQ(panel.mList->VisibleIndexes().front(), 5);  // level W - 6 on top

    struct Case {
        int lv, buyType;
        const char* button;  // "" where the row keeps no price button
        bool ads, locked, black;
    };
    // Levels 7 and 8 are for sale but too dear, so they have no buy type and another button image,
    // yet no lock. Level 12 is locked in its own colours; 13 lies above the best level and is also
    // blacked out.
    const Case cases[] = {
        {6, ArsenalItemData::Gold, "button3", false, false, false},
        {7, ArsenalItemData::None, "button4", false, false, false},
        {8, ArsenalItemData::None, "button4", false, false, false},
        {9, ArsenalItemData::Advert, "", true, false, false},
        {10, ArsenalItemData::Diamonds, "button2", false, false, false},
        {11, ArsenalItemData::Diamonds, "button2", false, false, false},
        {12, ArsenalItemData::None, "", false, true, false},
        {13, ArsenalItemData::None, "", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.lv));
        ArsenalItemData* row = g.Row(panel, c.lv);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->lvId, c.lv);
        EXPECT_EQ(row->gameObject().name(), std::to_string(c.lv));
        EXPECT_EQ(row->lv->text(), std::to_string(c.lv));
        EXPECT_EQ(row->nameText->text(), PanelGame::Row(c.lv).MingCheng);
        // The attack bar is filled as a share of 100.
        EXPECT_FLOAT_EQ(row->atkJD->fillAmount(), PanelGame::Row(c.lv).Atk / 100.0f);
        EXPECT_EQ(row->buyType, c.buyType);
        if (*c.button) {
            EXPECT_EQ(PanelGame::SpriteName(row->buttonImage.Get()), c.button);
        }
        EXPECT_EQ(row->ads.Get()->activeSelf(), c.ads);
        EXPECT_EQ(row->no.Get()->activeSelf(), c.locked);
        // The red channel alone tells the black tint from the untinted icon.
        EXPECT_EQ(row->icon->color().r, c.black ? 0.0f : 1.0f);
        // Gold rows show the stored price even when the player can't afford it; diamond rows take
        // theirs straight from the table.
        if (c.lv <= 8) {
            EXPECT_EQ(PanelGame::SpriteName(row->currency.Get()), "m_jinbi");
            EXPECT_EQ(row->currencyNum->text(), PanelGame::StoredPrice(c.lv).ToShowString());
        } else if (c.buyType == ArsenalItemData::Diamonds) {
            EXPECT_EQ(PanelGame::SpriteName(row->currency.Get()), "m_zuanshi");
            EXPECT_EQ(row->currencyNum->text(), std::to_string(PanelGame::Row(c.lv).ZuanShGouMai));
        }
    }

    // Scrolled back up, a recycled row is filled afresh for its new level.
    panel.mList->ScrollToRow(0);
    ArsenalItemData* first = g.Row(panel, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->buyType, ArsenalItemData::Gold);
    EXPECT_FALSE(first->no.Get()->activeSelf());
    EXPECT_EQ(first->icon->color().r, 1.0f);
}

TEST(ArsenalRows, ListOpensOnLevelWMinusSix) {
    struct Case {
        int best, firstIndex;
    };
    // The first index is the best level minus 7, held at 0: 20 gives 13, which is level 14, and 8
    // gives 1, while 7 and 3 both start at the top.
    for (const Case c : {Case{3, 0}, Case{7, 0}, Case{8, 1}, Case{20, 13}}) {
        SCOPED_TRACE("best " + std::to_string(c.best));
        ArsenalGame g;
        g.Start([&] { Prefs::SetUserWeaponLevel(c.best); });
        ArsenalSprite& panel = g.Open();
        EXPECT_EQ(panel.mList->rowCount(), 30);
        ASSERT_FALSE(panel.mList->VisibleIndexes().empty());
        EXPECT_EQ(panel.mList->VisibleIndexes().front(), c.firstIndex);
    }
}

TEST(ArsenalBuy, FullBoardRefusesWithTheToast) {
    ArsenalGame g;
    // Gold up to 10, adverts up to 12 and diamonds up to 14. The last limit lies above the best
    // level, so 13 is on sale here although the player has reached only 12.
    g.ShapeRow(12, 10, 12, 14);
    g.Start([] {
        Prefs::SetUserWeaponLevel(12);
        // Ample gold and diamonds leave the lack of a free slot as the reason for the refusal.
        Prefs::SetUserJB(GoldCount(1.0f, 8));
        Prefs::SetUserZS(1000);
    });
    g.FillBoard();
    ASSERT_FALSE(g.board().HaveWeaponPos());
    ArsenalSprite& panel = g.Open();
    const std::string price = Prefs::GetWeaponGold(7);
    for (int lv : {7, 13}) {  // a gold row and a diamond row
        ArsenalItemData* row = g.Row(panel, lv);
        ASSERT_NE(row, nullptr);
        // The row still offers its purchase on a full board; space is tested when the button is
        // pressed.
        ASSERT_NE(row->buyType, ArsenalItemData::None);
        EXPECT_TRUE(PanelGame::Click(&row->buyButton->gameObject()));
        EXPECT_EQ(engine::ui::CurrentToast(g.world), "Not enough space!");
    }
    // A refused purchase leaves the price, the gold and the diamonds as they were.
    EXPECT_EQ(Prefs::GetWeaponGold(7), price);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), GoldCount(1.0f, 8).ToNumberPrefs());
    EXPECT_EQ(Prefs::UserZS(), 1000);
}

TEST(ArsenalBuy, GoldBuyRaisesThePriceAndRefreshesArsenalAndHud) {
    ArsenalGame g;
    g.ShapeRow(12, 10, 12, 14);
    g.Start([] {
        Prefs::SetUserWeaponLevel(12);
        Prefs::SetUserJB(GoldCount(1.0f, 8));
    });
    ArsenalSprite& panel = g.Open();
    // Taking the level the HUD offers puts the same price in both views, which the refresh checks
    // below rely on.
    const int lv = g.hud().OfferedLevel();
    // With best level 12 the list opens at level 6, so a lower level might have no row object.
    ASSERT_GE(lv, 6);  // a gold row in view
    ArsenalItemData* row = g.Row(panel, lv);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->buyType, ArsenalItemData::Gold);
    const GoldCount before = PanelGame::StoredPrice(lv);
    const GoldCount gold = Prefs::UserJB();

    EXPECT_TRUE(PanelGame::Click(&row->buyButton->gameObject()));
    const GoldCount after = PanelGame::StoredPrice(lv);
    // The raised price is cut down when it is stored as text. The expected product makes the same
    // trip through that text, or its extra digits would spoil the comparison.
    EXPECT_EQ(after.ToNumberPrefs(),
              GoldCount((before * PanelGame::Row(lv).BeiShu).ToNumberPrefs()).ToNumberPrefs());
    EXPECT_EQ(Prefs::GetWeaponGoldCount(lv), 1);
    // The player pays the price from before the raise.
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), (gold - before).ToNumberPrefs());
    // Both views show the new price at once.
    EXPECT_EQ(g.PriceText(panel, lv), after.ToShowString());
    EXPECT_EQ(g.hud().num->text(), after.ToShowString());
    // A gold box of that level on the first free slot.
    EXPECT_EQ(g.Slot(1).level, lv);
    // The box kind records how it was bought: 2 for gold here, 3 from an advert row and 4 from a
    // diamond row in the tests below.
    EXPECT_EQ(g.Slot(1).boxLv, 2);
    EXPECT_NE(g.Slot(1).box.Get(), nullptr);
}

TEST(ArsenalBuy, GoldIsTestedAgainWhenTheButtonIsPressed) {
    ArsenalGame g;
    g.ShapeRow(12, 10, 12, 14);
    g.Start([] {
        Prefs::SetUserWeaponLevel(12);
        Prefs::SetUserJB(GoldCount(1.0f, 8));
    });
    ArsenalSprite& panel = g.Open();
    ArsenalItemData* row = g.Row(panel, 8);
    ASSERT_EQ(row->buyType, ArsenalItemData::Gold);
    // Changing the saved gold directly leaves the row drawn as affordable, so the press itself has
    // to notice the shortage and redraw the row without a buy type.
    Prefs::SetUserJB(GoldCount(1.0f, 0));  // spent elsewhere since the row was drawn
    const std::string price = Prefs::GetWeaponGold(8);
    PanelGame::Click(&row->buyButton->gameObject());
    EXPECT_EQ(Prefs::GetWeaponGold(8), price);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), GoldCount(1.0f, 0).ToNumberPrefs());
    EXPECT_EQ(row->buyType, ArsenalItemData::None);
    // A free slot was there all along, so the refusal came from the gold.
    EXPECT_TRUE(g.board().HaveWeaponPos());
    EXPECT_EQ(g.Slot(1).box.Get(), nullptr);
}

TEST(ArsenalBuy, DiamondBuysRaiseTheGoldPriceEachTimeAndShortDiamondsOpenTheStore) {
    ArsenalGame g;
    const int lv = 13;  // a diamond row at best level 12
    // Kept as a plain number, so the later Clear inside ShapeRow can't affect it.
    const int cost = PanelGame::Row(lv).ZuanShGouMai;
    g.ShapeRow(12, 10, 12, 14);
    g.Start([&] {
        Prefs::SetUserWeaponLevel(12);
        // Enough for three purchases with one diamond too few for a fourth: at a cost of 10 this
        // would be 39, leaving 9.
        Prefs::SetUserZS(3 * cost + cost - 1);
    });
    ArsenalSprite& panel = g.Open();
    GoldCount expected = PanelGame::StoredPrice(lv);
    for (int i = 0; i < 3; ++i) {
        // Looked up again in each round, because a purchase refreshes the panel and the row object
        // may have changed.
        ArsenalItemData* row = g.Row(panel, lv);
        ASSERT_EQ(row->buyType, ArsenalItemData::Diamonds);
        PanelGame::Click(&row->buyButton->gameObject());
        EXPECT_EQ(engine::ui::CurrentToast(g.world), "Purchase successful");
        // Cut to the stored form after every purchase, since each raise starts from the stored
        // price. The rebuild after an update differs: it multiplies from the base price and cuts
        // once.
        expected = GoldCount((expected * PanelGame::Row(lv).BeiShu).ToNumberPrefs());
        EXPECT_EQ(g.Slot(i + 1).boxLv, 4);
        EXPECT_EQ(g.Slot(i + 1).level, lv);
    }
    EXPECT_EQ(Prefs::GetWeaponGold(lv), expected.ToNumberPrefs());
    // Diamond purchases count towards the gold price just as gold ones do.
    EXPECT_EQ(Prefs::GetWeaponGoldCount(lv), 3);
    EXPECT_EQ(Prefs::UserZS(), cost - 1);

    // One diamond short: the store opens and nothing is paid.
    EXPECT_FALSE(g.StoreOpen());
    PanelGame::Click(&g.Row(panel, lv)->buyButton->gameObject());
    EXPECT_TRUE(g.StoreOpen());
    EXPECT_EQ(Prefs::UserZS(), cost - 1);
    EXPECT_EQ(Prefs::GetWeaponGoldCount(lv), 3);
    EXPECT_EQ(g.Slot(4).box.Get(), nullptr);
}

TEST(ArsenalBuy, AnAdvertRowTakesATapOnEitherOfItsTwoButtons) {
    ArsenalGame g;
    g.Start([] {
        Prefs::SetUserWeaponLevel(12);
        Prefs::SetUserZS(1000);
    });
    // This test uses the shipped table, so the row is worked out from it: the first advert level
    // is the one after the gold limit, and it exists only if the advert limit is higher.
    const ZuanShiQiang& q = GameAllData::Instance().GetZuanShiQiangData().at(12);
    ASSERT_GT(q.ADS, q.JinBi) << "the table has an advert row at best level 12";
    const int lv = q.JinBi + 1;
    ArsenalSprite& panel = g.Open();
    panel.mList->ScrollToRow(lv - 1);
    g.Run(0.5f);  // popped in
    ArsenalItemData* row = g.Row(panel, lv);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->buyType, ArsenalItemData::Advert);
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    engine::ui::UpdateLayout(g.world);
    // Takes the topmost object at the button's centre and climbs its parents, because the hit may
    // land on a child such as a label. If something outside the button covers it, the climb never
    // meets the button and the result is false.
    auto hitUnder = [&](engine::GameObject& button) {
        const glm::vec2 at = button.GetComponent<engine::ui::RectTransform>()->screenCenter();
        for (engine::GameObject* o = events->FirstHitAt(at); o; o = o->transform().parent())
            if (o == &button) return true;
        return false;
    };
    EXPECT_TRUE(hitUnder(row->buyButton->gameObject())) << "the diamond button is covered";
    EXPECT_TRUE(hitUnder(row->adsButton->gameObject()));

    // Pressed with the pointer, the diamond button pays diamonds for an advert-kind box.
    const glm::vec2 at =
        row->buyButton->gameObject().GetComponent<engine::ui::RectTransform>()->screenCenter();
    // Queued pointer input goes through hit testing, so this purchase also depends on the button
    // being reachable.
    g.world.input().QueuePress(at);
    g.Run(kFrame);
    g.world.input().QueueRelease(at);
    g.Run(kFrame);
    EXPECT_EQ(Prefs::UserZS(), 1000 - PanelGame::Row(lv).ZuanShGouMai);
    EXPECT_EQ(g.Slot(1).boxLv, 3);
}

TEST(ArsenalPanel, TheMouseWheelScrollsTheListAndStopsAtItsEnds) {
    ArsenalGame g;
    g.Start([] { Prefs::SetUserWeaponLevel(12); });  // opens on row 6
    ArsenalSprite& panel = g.Open();
    g.Run(0.5f);
    engine::ui::ScrollRect* scroll =
        panel.mList->gameObject().GetComponent<engine::ui::ScrollRect>();
    engine::ui::UpdateLayout(g.world);
    const glm::vec2 over =
        panel.mList->gameObject().GetComponent<engine::ui::RectTransform>()->screenCenter();
    // Sends one wheel event over the middle of the list and returns the position one frame later,
    // where 1 is the top and smaller values lie further down.
    auto wheel = [&](float notches) {
        g.world.input().QueueScroll(over, notches);
        g.Run(kFrame);
        return scroll->verticalNormalizedPosition();
    };
    const float start = scroll->verticalNormalizedPosition();
    // The list must start below its top, or the later scroll upwards would have no room to move.
    ASSERT_LT(start, 1.0f);
    const float down = wheel(-1.0f);  // towards the player: further down the list
    EXPECT_LT(down, start);
    EXPECT_GT(wheel(1.0f), down);
    float top = 0.0f;
    // Forty turns of three notches overshoot the thirty rows by far, so the position must stop at
    // exactly 1.
    for (int i = 0; i < 40; ++i) top = wheel(3.0f);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_EQ(panel.mList->RowAt(0) != nullptr, true) << "the first row is shown at the top";
}

TEST(ArsenalPanel, ListensWhileOpenAndStopsWhenClosed) {
    ArsenalGame g;
    g.Start([] { Prefs::SetUserWeaponLevel(12); });
    EventManager& bus = EventManager::Instance();
    // Other views may listen to the same event already, so the panel is measured as one more than
    // this count.
    const size_t base = bus.ListenerCount(EventConfig::UpgradeWeaponUpdate);
    ArsenalSprite& panel = g.Open();
    EXPECT_EQ(bus.ListenerCount(EventConfig::UpgradeWeaponUpdate), base + 1);

    PanelGame::Click(panel.gameObject().Find("window/close"));
    // The panel is gone and its listener removed within one frame of the click.
    g.Run(kFrame);
    EXPECT_EQ(g.Panel<ArsenalSprite>(), nullptr);
    EXPECT_EQ(bus.ListenerCount(EventConfig::UpgradeWeaponUpdate), base);
    // A price change after closing reaches only the live views.
    bus.DispatchEvent(EventConfig::UpgradeWeaponUpdate, std::any(3));
}

}  // namespace
}  // namespace vantrel::testing
