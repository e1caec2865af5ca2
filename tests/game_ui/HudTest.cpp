// The main HUD: level strip and boss bar, the offered weapon, buying, selling, the earnings
// multiplier.
#include "GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "game/monsters/MonsterBase.h"

#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

glm::vec2 Anchored(engine::GameObject* obj) {
    // The offset from the anchor, not a screen position, so comparing two children needs no layout
    // pass. The object must have a RectTransform.
    return obj->GetComponent<engine::ui::RectTransform>()->anchoredPosition;
}

struct StripCase {
    int level;
    std::vector<std::string> numbers;
    float fill;
    // Counts from 1, like the names of the strip's children.
    int marker;
    bool boss;
};

TEST(LevelStrip, ShowsTheGroupFillMarkerAndBanner) {
    // Levels are shown in groups of five. Level 7 is second in 6 to 10, so the marker goes to
    // child 2; level 10 is fifth and the boss level, with a full bar and the boss banner in place
    // of the level banner.
    const StripCase cases[] = {
        {7, {"6", "7", "8", "9", "10"}, 0.22f, 2, false},
        {10, {"6", "7", "8", "9", "10"}, 1.0f, 5, true},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.level);
        // A fresh game for each case, because the saved level has to be in place before the start.
        GameWorld g;
        g.Start([&] { Prefs::SetUserLevel(c.level); });
        engine::GameObject* strip = g.hud().levelText.Get();
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(g.TextAt(strip, std::to_string(i) + "/num"), c.numbers[i - 1]);
        EXPECT_NEAR(strip->Find("fill")->GetComponent<engine::ui::Image>()->fillAmount(), c.fill,
                    1e-5f);
        const glm::vec2 marker = Anchored(strip->Find("guang"));
        const glm::vec2 child = Anchored(strip->Find(std::to_string(c.marker)));
        // The marker does not share the number's x: it sits 0.8 to the left of it.
        EXPECT_NEAR(marker.x, child.x - 0.8f, 1e-4f);
        EXPECT_EQ(g.Shown("center/boss"), c.boss);
        EXPECT_EQ(g.Shown("center/level"), !c.boss);
        EXPECT_EQ(g.hud().IsInvoking("BossHpTIme"), c.boss);
        if (!c.boss) {
            EXPECT_EQ(g.hud().centerLevel->text(), "LEVEL: 7");
            EXPECT_FALSE(g.hud().bossHp->activeSelf());
        }
        g.Run(2.0f);  // the banners close 2 s after the strip is drawn
        EXPECT_FALSE(g.Shown("center/boss"));
        EXPECT_FALSE(g.Shown("center/level"));
    }
}

TEST(BossTimer, ReadsMinutesAndSecondsAndLosesTheLevelOnce) {
    GameWorld g;
    g.Start([] { Prefs::SetUserLevel(10); });
    g.Run(2.5f);  // the level has started and its boss tick is running
    ASSERT_TRUE(g.hud().IsInvoking("BossHpTIme"));
    engine::GameObject* bossObj = g.world.CreateObject("boss");
    // The test supplies its own boss and hands it to the HUD, so the hit points behind the bar are
    // known and no spawned monster is needed.
    auto* boss = bossObj->AddComponent<MonsterBase>();
    boss->type = MonsterType::Boss;
    boss->SetMaxHp(200);
    boss->SetHp(50);
    g.hud().bossMoster = engine::Ref<MonsterBase>(boss);

    // 65 s is one minute and five seconds, and the seconds are padded with a space, not a zero.
    // The extra 0.35 s lets one tick take its share without the display falling to 4.
    g.hud().bossTime = 65.35f;
    g.hud().BossHpTIme();
    EXPECT_EQ(g.TextAt(g.hud().bossHp.Get(), "time"), "1: 5");

    g.hud().bossTime = 0.02f;  // the next tick runs it out
    // Several frames pass after the time is up. The loss goes from level 10 to 6, the first of its
    // group; a second loss would show in the level read again a second later.
    g.Run(0.1f);
    EXPECT_EQ(Prefs::UserLevel(), 6);
    EXPECT_TRUE(g.Shown("center/bossOver"));
    EXPECT_EQ(g.TextAt(g.HudChild("center/bossOver"), "back"), "Back to level 6");
    EXPECT_FALSE(g.hud().IsInvoking("BossHpTIme"));
    g.Run(1.0f);
    EXPECT_EQ(Prefs::UserLevel(), 6);
}

TEST(LevelBanners, AWonLevelHasItsMomentBeforeTheNextLevelsBanner) {
    struct Case {
        int level;
        const char* banner;
    };
    for (const Case c : {Case{7, "LEVEL 7 CLEAR!"}, Case{10, "BOSS DEFEATED!"}}) {
        GameWorld g;
        g.Start([&] {
            Prefs::SetGuide(3);
            Prefs::SetUserLevel(c.level);
        });
        g.Run(2.5f);  // the level's own banner has closed
        g.board().GameOver(0);
        EXPECT_TRUE(g.Shown("center/won")) << c.level;
        EXPECT_EQ(g.TextAt(g.HudChild("center/won"), "Text"), c.banner);
        // The boss banner is given 3.1 s to close and the ordinary one 1 s; level 10 divides by 5
        // and gets the longer wait.
        g.Run(c.level % 5 == 0 ? 3.1f : 1.0f);
        EXPECT_FALSE(g.Shown("center/won")) << c.level;
    }
}

TEST(BossTimer, StopsWhenTheBossDiesSoTheClockCannotLoseTheLevel) {
    GameWorld g;
    g.Start([] { Prefs::SetUserLevel(10); });
    g.Run(2.5f);
    engine::GameObject* bossObj = g.world.CreateObject("boss");
    auto* boss = bossObj->AddComponent<MonsterBase>();
    boss->type = MonsterType::Boss;
    boss->SetMaxHp(200);
    boss->SetHp(200);
    g.hud().bossMoster = engine::Ref<MonsterBase>(boss);
    g.hud().bossTime = 0.3f;
    g.Run(0.1f);
    // The hit points stay at 200 and the object stays alive, so neither an empty bar nor an empty
    // ref can tell the HUD of the death: it has to look at the state.
    boss->state = MonsterState::Die;  // its pooled body stays
    // About 0.2 s were left on the clock. A timer still running would reach zero within this
    // second and send the player back a level.
    g.Run(1.0f);                      // past the time the boss had left
    EXPECT_FALSE(g.hud().IsInvoking("BossHpTIme"));
    EXPECT_GT(g.hud().bossTime, 0.0f);
    EXPECT_FALSE(g.Shown("center/bossOver"));
    EXPECT_EQ(Prefs::UserLevel(), 10);
}

struct OfferCase {
    int best;       // highest weapon level
    int goldLevel;  // the gold equals this level's price
    int offered;    // 0: nothing affordable in the window
};

TEST(OfferedWeapon, SearchesTheWindowBelowTheUnlockLevel) {
    // Best 12 unlocks gold purchases to 8: window 7, 6, 5. Best 21: 16-14; from 22 on the
    // window holds four levels (17-14).
    const OfferCase cases[] = {
        {12, 7, 7}, {12, 5, 5}, {12, 4, 0}, {1, 1, 1}, {21, 13, 0}, {22, 14, 14}, {21, 14, 14},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "best " << c.best << " gold of level " << c.goldLevel);
        GameWorld g;
        g.Start([&] { Prefs::SetUserWeaponLevel(c.best); });
        Prefs::SetUserJB(GameWorld::StoredPrice(c.goldLevel));
        // SetUserJB only stores the gold; this call redraws the counter and with it evaluates the
        // offer again.
        g.common().UpdateMoney();
        GameSprite& hud = g.hud();
        if (c.offered == 0) {
            EXPECT_TRUE(hud.adsJinbi->gameObject().activeSelf());
            // Nothing affordable means the advert offer is up, so the checks of an enabled
            // purchase below do not apply.
            continue;
        }
        EXPECT_FALSE(hud.adsJinbi->gameObject().activeSelf());
        EXPECT_EQ(hud.weaponlvText->text(), std::to_string(c.offered));
        EXPECT_EQ(hud.num->text(), GameWorld::StoredPrice(c.offered).ToShowString());
        EXPECT_TRUE(hud.buy->interactable());
        EXPECT_EQ(hud.icon->sprite()->name, std::to_string(c.offered));
    }
}

TEST(OfferedWeapon, AdvertOfferBesideARedPriceThenAdvertUnderWay) {
    GameWorld g;
    g.Start([] { Prefs::SetUserWeaponLevel(12); });  // window 7, 6, 5
    GameSprite& hud = g.hud();
    Prefs::SetUserJB(GoldCount(0.0f, 0));
    g.common().UpdateMoney();

    ASSERT_TRUE(hud.adsJinbi->gameObject().activeSelf());
    // The two offers take opposite ends of the window: the advert pays twice the price of level 7,
    // the highest, while the buy button names level 5, the lowest.
    EXPECT_EQ(g.TextAt(&hud.adsJinbi->gameObject(), "num"),
              (GameWorld::StoredPrice(7) * 2.0f).ToShowString());
    // The buy button beside it says what the gold does not cover, and takes no press.
    EXPECT_FALSE(hud.buy->interactable());
    EXPECT_EQ(hud.weaponlvText->text(), "5");
    EXPECT_EQ(hud.num->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // screenRect is filled by the layout, so it is brought up to date before the two rects are
    // compared.
    engine::ui::UpdateLayout(g.world);
    const engine::ui::Rect ads =
        hud.adsJinbi->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    const engine::ui::Rect buy =
        hud.buy->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    // One rect has to end, left to right, before the other begins. Touching edges are allowed.
    EXPECT_TRUE(ads.max().x <= buy.min.x || buy.max().x <= ads.min.x) << "the offer hides the buy";

    // With the type at 0 the advert offer is hidden even though the gold is still short, and the
    // buy button keeps showing the red price of level 5. Resetting puts the type back to 2 and
    // brings the offer back without a further update call.
    hud.BuyWeaponAdsType = 0;
    hud.UpdataLevelWeapon();
    EXPECT_FALSE(hud.adsJinbi->gameObject().activeSelf());
    EXPECT_FALSE(hud.buy->interactable());
    EXPECT_EQ(hud.weaponlvText->text(), "5");
    EXPECT_EQ(hud.num->text(), GameWorld::StoredPrice(5).ToShowString());
    EXPECT_EQ(hud.num->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    hud.ResatAdsBuyWeapon();
    EXPECT_EQ(hud.BuyWeaponAdsType, 2);
    EXPECT_TRUE(hud.adsJinbi->gameObject().activeSelf());
}

TEST(OfferedWeapon, FollowsTheSoldiersIncomeWithoutACounterRedraw) {
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        Prefs::SetUserWeaponLevel(12);  // window 7, 6, 5
    });
    GameSprite& hud = g.hud();
    Prefs::SetUserJB(GoldCount(0.0f, 0));
    g.common().UpdateMoney();
    ASSERT_TRUE(hud.adsJinbi->gameObject().activeSelf());
    // Income as the firing line credits it: stored, not drawn.
    const GoldCount price = GameWorld::StoredPrice(7);
    // The multiplier is still 1 and the gold was zero, so this credits exactly the price of level
    // 7. The false argument skips the redraw, which leaves it to the running frames to notice that
    // the purchase is now affordable.
    g.common().AddMoneyJB(price.number, price.unit, false);
    g.Run(0.5f);
    EXPECT_FALSE(hud.adsJinbi->gameObject().activeSelf());
    EXPECT_TRUE(hud.buy->interactable());
    EXPECT_EQ(hud.weaponlvText->text(), "7");
}

TEST(Buying, PaysRaisesThePriceAndDropsABox) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    const GoldCount price = GameWorld::StoredPrice(1);
    const GoldCount gold = price * 3.0f;
    Prefs::SetUserJB(gold);
    // The level to buy is read from the label's text, as the buy button passes it.
    g.hud().BuyWeapon(engine::ui::Text("1"));
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), (gold - price).ToNumberPrefs());
    EXPECT_EQ(Prefs::GetWeaponGoldCount(1), 1);
    // The next price is the one just paid times the BeiShu factor of the level's own data row.
    EXPECT_EQ(
        Prefs::GetWeaponGold(1),
        (price * GameAllData::Instance().GetZuanShiGouMaiData().at(1).BeiShu).ToNumberPrefs());
    EXPECT_TRUE(g.Slot(1).box);
}

TEST(Buying, FullBoardShowsATimedRefusalAndTakesNothing) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    // The starting gold of 1,000 covers the price of 100, so once ten boxes fill the board, lack
    // of space is the one reason left to refuse.
    for (int i = 0; i < 10; ++i) g.board().CreateBox(1, 1);
    ASSERT_FALSE(g.board().HaveWeaponPos());
    const std::string gold = Prefs::UserJB().ToNumberPrefs();
    g.hud().BuyWeapon(engine::ui::Text("1"));
    EXPECT_EQ(engine::ui::CurrentToast(g.world), "Not enough space!");
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), gold);
    EXPECT_EQ(Prefs::GetWeaponGoldCount(1), 0);
    g.Run(1.6f);
    EXPECT_EQ(engine::ui::CurrentToast(g.world), "");
}

TEST(Buying, GoldBelowThePriceBuysNothing) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    Prefs::SetUserJB(GoldCount(99.0f, 0));  // level 1 costs 100
    g.hud().BuyWeapon(engine::ui::Text("1"));
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(), "99@0");
    EXPECT_EQ(Prefs::GetWeaponGoldCount(1), 0);
    EXPECT_FALSE(g.Slot(1).box);
}

TEST(Selling, PaysATenthOfTheBasePriceTimesTheMultiplier) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    g.Slot(4).CreateWeapon(4);
    // A bought level has a higher current price; the sale still follows the base price.
    Prefs::SetWeaponGold(4, GameWorld::BasePrice(4) * 3.0f, true);
    Prefs::SetUserJB(GoldCount(0.0f, 0));
    g.hud().InitJBMultiple(5);
    g.hud().SetDelect(true, 4);
    EXPECT_TRUE(g.hud().delect->activeSelf());
    g.hud().DeestoryWeapon(g.Slot(4));
    EXPECT_FALSE(g.Slot(4).isHave);
    // The slot is empty at once, but the gold is checked after this wait, which gives the payment
    // time to arrive.
    g.Run(1.1f);
    EXPECT_EQ(Prefs::UserJB().ToNumberPrefs(),
              (GameWorld::BasePrice(4) / 10.0f * 5.0f).ToNumberPrefs());
}

TEST(EarningsMultiplier, OverlappingStartsEndAtTheFirstEnd) {
    GameWorld g;
    g.Start();
    GameSprite& hud = g.hud();
    hud.InitJBMultiple(2);
    EXPECT_EQ(hud.jbTime->text(), "Earnings X 2");
    g.Run(30.0f);
    hud.InitJBMultiple(5);
    EXPECT_EQ(hud.JBMultiple, 5);
    EXPECT_EQ(hud.jbTime->text(), "Earnings X 5");
    // The first start ends at 60 s. This run stops at 59.8 s with the multiplier still 5, and the
    // next one at 60.2 s finds it back at 1. Had the second start renewed the time, it would have
    // lasted until 90 s.
    g.Run(29.8f);
    EXPECT_EQ(hud.JBMultiple, 5);
    g.Run(0.4f);
    EXPECT_EQ(hud.JBMultiple, 1);
    EXPECT_FALSE(hud.jbTime->gameObject().activeSelf());
}

// The arsenal button calls for attention from the merge that first makes weapon level 7 the
// best, whatever level that merge made, until the arsenal is opened.
TEST(ArsenalAttention, StartsWhenTheBestLevelReachesSevenAndStopsWhenTheArsenalOpens) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    engine::Animator* attention = g.hud().shopAni.Get();
    ASSERT_NE(attention, nullptr);
    EXPECT_FALSE(attention->enabled()) << "not before a merge";
    struct Case {
        int best;    // before the merge
        int merged;  // the weapon level the merge made
        bool on;
    };
    // Attention starts when the best level goes from below 7 to 7 or more, so a jump from 6 to 9
    // counts. From 7 on, a better weapon does not start it again, and neither does merging a 7
    // when the best is 9.
    const Case cases[] = {{5, 6, false}, {6, 7, true},  {6, 9, true},
                          {7, 8, false}, {8, 9, false}, {9, 7, false}};
    for (const Case& c : cases) {
        // The animator is switched off before each case, so that one left on by the case before
        // cannot pass for a new start.
        attention->SetEnabled(false);
        Prefs::SetUserWeaponLevel(c.best);
        // Two weapons of one level merge into the next: two of level 6 make a 7. The result stands
        // in slot 2, which is cleared at the end of the case to make room for the next pair.
        g.Slot(1).CreateWeapon(c.merged - 1);
        g.Slot(2).CreateWeapon(c.merged - 1);
        g.Slot(2).CombineWeapons(g.Slot(1));
        g.Run(kFrame);
        EXPECT_EQ(attention->enabled(), c.on) << "best " << c.best << ", merged " << c.merged;
        g.Slot(2).DelectWeapon();
    }
    g.hud().ShowArsenal();
    EXPECT_FALSE(attention->enabled());
}

TEST(Tutorial, HintStartsTheTutorialWithASecondWeapon) {
    GameWorld g;
    g.Start();
    ASSERT_TRUE(g.Shown("guide1"));
    // The game was started without saved values, so the hint is up. The click hides it, moves the
    // saved guide step to 1 and puts a level 1 weapon in slot 3.
    g.hud().GuideClick();
    EXPECT_FALSE(g.Shown("guide1"));
    EXPECT_EQ(Prefs::Guide(), 1);
    EXPECT_TRUE(g.Slot(3).isHave);
    EXPECT_EQ(g.Slot(3).level, 1);
}

// A copy of the HUD in play is wired to its own widgets and carries none of the play: no
// countdown ticking with the original bound, no tables, labels or offer of the original's.
TEST(HudCopy, IsWiredToItsOwnWidgetsAndStartsAfresh) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    GameSprite& hud = g.hud();
    hud.InitChallengeTime(60);
    hud.BuyWeaponAdsType = 0;
    // The original must really hold a countdown and a table before it is copied, or finding them
    // empty in the copy would prove nothing.
    ASSERT_TRUE(hud.countBuffTimemin);
    ASSERT_FALSE(hud.levelsTrans.empty());

    // The copy takes over as the HUD instance when it wakes: `hud` stays the original.
    engine::GameObject* copy = g.world.Instantiate(hud.gameObject());
    const GameSprite& c = *copy->GetComponent<GameSprite>();
    // Each widget the copy refers to must lie under the copy's own root. A ref still bound to the
    // original would lead to the original's root.
    for (const engine::GameObject* widget :
         {c.buy->gameObject().transform().root(), c.levelText->transform().root(),
          c.delect->transform().root()})
        EXPECT_EQ(widget, copy);

    // A default state gives the expected offer type, so the test follows the default if that
    // changes.
    const GameSpriteState fresh;
    EXPECT_EQ(c.countBuffTimemin, nullptr);
    EXPECT_EQ(c.BuyWeaponAdsType, fresh.BuyWeaponAdsType);
    EXPECT_TRUE(c.levelsTrans.empty());
    EXPECT_EQ(c.zuanShiGouMai, nullptr);
    EXPECT_EQ(c.spritesAtlas, nullptr);
    EXPECT_FALSE(c.bossMoster);
    EXPECT_TRUE(hud.countBuffTimemin) << "the original keeps its countdown";
}

}  // namespace
}  // namespace vantrel::testing
