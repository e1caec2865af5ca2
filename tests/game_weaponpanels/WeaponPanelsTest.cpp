// The new-weapon, free-upgrade and sale panels, and what all weapon panels share.
#include <map>
#include "PanelFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardLayout.h"
#include "game/ui/ArsenalSprite.h"
#include "game/ui/CompoundWeaponsSprite.h"
#include "game/ui/FreeUpGradeSprite.h"
#include "game/ui/RecoverSprite.h"

namespace vantrel::testing {
namespace {

// Drives the weapon panels in a running game by clicking their real buttons, then checks the saved
// values, the board slots and which panels are still open. The game is started with the saved
// values a case needs, a board or panel call opens the panel, and a stepped frame lets the click
// take effect before the panel is looked up again. Expected names, icons and prices are read from
// the game's own tables, so a change of balance does not break the tests. The last test opens four
// panels in turn in one game and checks what they share: the pop-in and the cover over the HUD.
TEST(NewWeaponPanel, ItsButtonUnlocksTheFiringPositionOfTheNewLevel) {
    struct Case {
        int level, position;  // 0: none
    };
    // Level 8 is the case that unlocks nothing: with position 0 the closing loop expects the
    // firing positions to read as they did before the click.
    for (const Case c : {Case{2, 12}, Case{4, 13}, Case{7, 14}, Case{8, 0}, Case{10, 15}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PanelGame g;
        // The saved best is one below the merged level, so the merge counts as a new best; for
        // level 7 the player starts at 6.
        g.Start([&] { Prefs::SetUserWeaponLevel(c.level - 1); });
        g.board().CombineWeapon(c.level);  // a merge that reached a new best level
        g.Run(kFrame);
        auto* panel = g.Panel<CompoundWeaponsSprite>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->lvNumber, c.level);
        EXPECT_EQ(panel->nameText->text(), PanelGame::Row(c.level).MingCheng);
        EXPECT_EQ(PanelGame::SpriteName(panel->lastIcon1.Get()),
                  std::to_string(PanelGame::Row(c.level - 1).TuXiang));
        EXPECT_EQ(PanelGame::SpriteName(panel->icon.Get()),
                  std::to_string(PanelGame::Row(c.level).TuXiang));
        // Taken before the click, so that the loop below also notices a position unlocked by
        // mistake.
        std::map<int, int> before;
        for (int pos : BoardLayout::Current().FiringNumbers())
            before[pos] = Prefs::GetBoxHaveMan(pos);

        EXPECT_TRUE(PanelGame::Click(&panel->getButton->gameObject()));
        g.Run(kFrame);
        EXPECT_EQ(g.Panel<CompoundWeaponsSprite>(), nullptr);
        // For level 4 only position 13 must now read 1, while 12, 14 and the others keep the value
        // they had.
        for (const auto& [pos, had] : before)
            EXPECT_EQ(Prefs::GetBoxHaveMan(pos), pos == c.position ? 1 : had) << "position " << pos;
    }
}

struct FreeUpgradeGame : PanelGame {
    // A box of level 3 on slot 1 offered for an upgrade at best level 12.
    FreeUpGradeSprite* Offer(int diamonds) {
        Start([&] {
            Prefs::SetUserWeaponLevel(12);
            Prefs::SetUserZS(diamonds);
        });
        Slot(1).CreateBox(3, 1);
        // No frame is stepped after this call, so the panel has to exist by the time it returns;
        // otherwise the lookup gives null and the caller's assertion stops the test.
        Slot(1).AutoUpBox();
        return Panel<FreeUpGradeSprite>();
    }
};

TEST(FreeUpgradePanel, OffersTheLevelAboveTheAdvertRowsForFourFifthsOfItsDiamonds) {
    FreeUpgradeGame g;
    FreeUpGradeSprite* panel = g.Offer(0);
    ASSERT_NE(panel, nullptr);
    // Row 12 matches the best weapon level saved by Offer; the offer is one level above that row's
    // ADS.
    const int up = GameAllData::Instance().GetZuanShiQiangData().at(12).ADS + 1;
    EXPECT_EQ(panel->newLv, 3);
    EXPECT_EQ(panel->upLv, up);
    // Multiplying first matters in whole numbers: a price of 7 gives 28 / 5 = 5, while 4 / 5 on
    // its own would be 0.
    EXPECT_EQ(panel->num, PanelGame::Row(up).ZuanShGouMai * 4 / 5);
    EXPECT_EQ(panel->zsNum->text(), std::to_string(panel->num));
    EXPECT_EQ(panel->upName->text(), PanelGame::Row(up).MingCheng);
    EXPECT_EQ(panel->newLvText->text(), "3");
}

TEST(FreeUpgradePanel, EachAnswerOpensTheBoxOnceAndPaysOnlyWhatItShould) {
    int up = 0, price = 0;
    {
        // The price must be known before the cases are laid out, since their diamond counts depend
        // on it. This world ends with the block, before the first game is built.
        engine::World tables;
        up = GameAllData::Instance().GetZuanShiQiangData().at(12).ADS + 1;
        price = static_cast<int>(PanelGame::Row(up).ZuanShGouMai * 0.8);
    }
    struct Case {
        const char* name;
        const char* button;
        int diamonds;
        int weaponLevel;  // 0: the box stays closed
        int diamondsAfter;
        bool store;
    };
    // Paying leaves 0 diamonds and the higher weapon; one diamond short spends nothing and asks
    // for the store; closing opens the box at its own level 3 for free.
    const Case cases[] = {
        {"diamonds, enough", "window/zs", price, up, 0, false},
        {"diamonds, one short", "window/zs", price - 1, 0, price - 1, true},
        {"closed", "window/close", price, 3, price, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeUpgradeGame g;
        FreeUpGradeSprite* panel = g.Offer(c.diamonds);
        ASSERT_NE(panel, nullptr);
        // The counts in the cases mean "enough" and "one short" only if the panel asks for this
        // very price.
        ASSERT_EQ(panel->num, price);
        const engine::ObjectRef button(panel->gameObject().Find(c.button));
        EXPECT_TRUE(PanelGame::Click(button));
        // When the first press closed the panel, this one finds no button and returns false, so
        // its result is not checked. One diamond short, the panel stays and the press lands again.
        PanelGame::Click(button);  // a second press changes nothing
        g.Run(kFrame);
        WeaponsPlatform& slot = g.Slot(1);
        if (c.weaponLevel) {
            EXPECT_TRUE(slot.HoldsWeapon());
            EXPECT_EQ(slot.level, c.weaponLevel);
            EXPECT_EQ(slot.box.Get(), nullptr);
            EXPECT_EQ(g.Panel<FreeUpGradeSprite>(), nullptr);
        } else {
            EXPECT_NE(slot.box.Get(), nullptr);
            EXPECT_NE(g.Panel<FreeUpGradeSprite>(), nullptr);
        }
        EXPECT_EQ(Prefs::UserZS(), c.diamondsAfter);
        EXPECT_EQ(g.StoreOpen(), c.store);
    }
}

TEST(SalePanel, PaysATenthOfTheBasePriceAndClearsTheSlot) {
    PanelGame g;
    // Starting from no gold makes the balance after the sale equal to the payment itself.
    g.Start([] { Prefs::SetUserJB(GoldCount(0.0f, 0)); });
    const int lv = 5;
    g.Slot(2).CreateWeapon(lv);
    ASSERT_TRUE(g.Slot(2).HoldsWeapon());
    g.panels().RecoverWeaponSprite(g.Slot(2));
    auto* panel = g.Panel<RecoverSprite>();
    ASSERT_NE(panel, nullptr);
    // The base price is a number with a unit, so the tenth is taken from the GoldCount and not
    // from the bare number.
    const GoldCount value = GoldCount(static_cast<float>(PanelGame::Row(lv).JinBiGouMai),
                                      PanelGame::Row(lv).GouMaiDanWei) /
                            10.0f;
    EXPECT_EQ(panel->number->text(), value.ToShowString());

    const engine::ObjectRef sell(&panel->sellButton->gameObject());
    EXPECT_TRUE(PanelGame::Click(sell));
    PanelGame::Click(sell);  // pressed twice: paid once
    g.Run(kFrame);
    EXPECT_FALSE(g.Slot(2).HoldsWeapon());
    // A second payment would show here as twice the value.
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), value.ToNumberPrefs());
    EXPECT_EQ(g.Panel<RecoverSprite>(), nullptr);
}

TEST(WeaponPanels, PopInOverAScreenWideBlocker) {
    PanelGame g;
    g.Start([] { Prefs::SetUserWeaponLevel(12); });
    const std::function<void()> openers[] = {
        [&] { g.panels().Arsenal(); },
        [&] { g.panels().CompoundWeapons(); },
        [&] { g.panels().FreeUpGrade(3, [](int) {}); },
        [&] { g.panels().RecoverWeaponSprite(g.Slot(1)); },
    };
    engine::GameObject* hudButton = g.hud().gameObject().Find("dowm/arsenal");
    for (const auto& open : openers) {
        const size_t before = g.panels().transform().childCount();
        open();
        g.Run(kFrame);
        ASSERT_EQ(g.panels().transform().childCount(), before + 1);
        engine::GameObject* panel = g.panels().transform().children().back();
        SCOPED_TRACE(panel->name());
        engine::GameObject* window = panel->Find("window");
        ASSERT_NE(window, nullptr);
        // One frame after opening the window is still growing; 0.4 s later it must stand at
        // exactly full size.
        EXPECT_LT(window->transform().localScale().x, 1.0f);
        g.Run(0.4f);
        EXPECT_FLOAT_EQ(window->transform().localScale().x, 1.0f);
        // A tap on the HUD's arsenal button lands on the panel instead.
        const glm::vec2 point =
            hudButton->GetComponent<engine::ui::RectTransform>()->screenCenter();
        engine::GameObject* hit = engine::ui::EventSystem::Current()->FirstHitAt(point);
        ASSERT_NE(hit, nullptr);
        // The hit may be the panel's root or something inside it; either one keeps the tap from
        // the HUD.
        EXPECT_TRUE(hit == panel || hit->transform().IsChildOf(*panel)) << hit->name();
        // The panel is removed and a frame stepped, so that the next round counts its children
        // without it.
        g.world.Destroy(panel);
        g.Run(kFrame);
    }
}

}  // namespace
}  // namespace vantrel::testing
