// The reward panels in a running game: opened through the panel manager, pressed through the
// event system, paid through the counters, the board and the advert service on a test network.
#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "content/ui/HudContent.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/FakeAdNetwork.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebClient.h"
#include "engine/net/WebSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/AdvertRest.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/GameFunc.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/services/ServicesManager.h"
#include "game/ui/ArsenalSprite.h"
#include "game/ui/CheckInSprite.h"
#include "game/ui/CommonManager.h"
#include "game/ui/FreeUpGradeSprite.h"
#include "game/ui/GameSprite.h"
#include "game/ui/KTXSptire.h"
#include "game/ui/LuckySprite.h"
#include "game/ui/OfflineRewardsScript.h"
#include "game/ui/OpenRedBoxSprite.h"
#include "game/ui/RewardPanelParts.h"
#include "game/ui/SpritesManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// The step used throughout: 45 frames to the second. Waiting times in the tests are rounded up to
// whole frames of this length.
constexpr float kFrame = 1.0f / 45.0f;
constexpr int64_t kNow = 638'000'000'000'000'000;  // a fixed local clock
// A tick is a ten-millionth of a second.
constexpr int64_t kTicksPerMinute = 60LL * 10'000'000;

// The game's managers on a test advert network with the clock fixed. `Board` starts the whole
// game (board, HUD, level scene); `Bare` keeps only the panel manager, counters and adverts, so
// weapons written to the saved firing positions stay there and nothing else earns gold.
class RewardWorld {
  public:
    enum class Mode { Board, Bare };

    // The order here matters. The clock and the services come first, then the content, then the
    // saved values, and the managers last, so that they start from the values a test has set. The
    // guide is set just before the prefs callback, which can therefore still override it.
    explicit RewardWorld(Mode mode, const std::function<void()>& prefs = {}) {
        GameFunc::SetFixedNowTicks(world, kNow);
        auto fake = std::make_unique<engine::FakeAdNetwork>();
        // Kept before ownership moves into the advert system; the pointer stays good for as long
        // as the world does.
        ads = fake.get();
        world.AddSystem<engine::ServiceConfig>(engine::ServiceSettings{});
        world.AddSystem<engine::WebSystem>(std::make_unique<engine::FakeWebClient>());
        world.AddSystem<engine::AnalyticsSystem>(std::make_unique<engine::RecordingAnalytics>());
        world.AddSystem<engine::AdSystem>(world, std::move(fake));
        content::RegisterContent(world);
        Prefs::SetGuide(3);
        if (prefs) prefs();
        if (mode == Mode::Board) {
            content::StartGame(world);
        } else {
            content::BuildPanelManager(world, true);
            content::BuildCounters(world);
            content::BuildServices(world);
        }
        Run(0.7f);  // the level scene is in and the adverts have asked to load
        // Lets the pending loads succeed, so that a press on an advert button can show an advert
        // at once.
        for (const auto& load : ads->Loads()) ads->Finish(load.id, true);
        Run(kFrame);
    }

    void Run(float seconds) {
        // The small tolerance absorbs rounding in the sum, so Run(kFrame) is exactly one step and
        // not two. Lengths that are not whole frames round up: 0.7 seconds is 31.5 frames and runs
        // 32.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }

    SpritesManager& panels() { return *SpritesManager::instance.Get(); }
    ServicesManager& service() { return *ServicesManager::instance.Get(); }

    // Returns the first panel of type T under the panel manager, inactive ones included, or null.
    // A panel that has been asked to go still sits in the tree until it is destroyed, so it is
    // passed over and counts as closed.
    template <class T>
    T* Open() {
        std::vector<T*> found;
        panels().gameObject().GetComponentsInChildren(found, true);
        for (T* p : found)
            if (!p->gameObject().destroyRequested()) return p;
        return nullptr;
    }
    // Goes through the event system, so a button that cannot take a click fails here. A failed
    // ASSERT leaves this helper but not the calling test, which goes on to its next statement.
    void Press(engine::Component& panel, const std::string& path) {
        engine::GameObject* button = panel.gameObject().Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(engine::ui::EventSystem::Current()->Click(*button)) << path;
    }
    // The advert on screen pays and closes.
    void AdvertPays() {
        ASSERT_FALSE(ads->Shown().empty());
        const engine::AdId id = ads->Shown().back();
        // The reward has to come before the close: an advert that closes without one counts as not
        // watched.
        ads->Reward(id);
        ads->Close(id);
        Run(kFrame);
    }
    // Ends the advert without a reward, as when the player leaves early.
    void AdvertCloses() {
        ASSERT_FALSE(ads->Shown().empty());
        ads->Close(ads->Shown().back());
        Run(kFrame);
    }
    int BoxesOnBoard(int boxLv) {
        int n = 0;
        // The box itself is tested as well as its kind, so that a slot whose box has gone is not
        // counted by a boxLv it may still hold.
        for (const auto& ref : CombineController::instance->weaponsPlatforms)
            if (WeaponsPlatform* wp = ref.Get(); wp && wp->box.Get() && wp->boxLv == boxLv) ++n;
        return n;
    }

    engine::World world;
    engine::FakeAdNetwork* ads = nullptr;
};

// Six rows of one prize, all the weight on row 1.
std::map<int, ZhuJieMian> OnePrize(ZhuJieMian row) {
    std::map<int, ZhuJieMian> table;
    for (int k = 1; k <= kWheelSegments; ++k) {
        // With 100 on row 1 and 0 on the others, the draw lands on segment 1 whatever number comes
        // up, so the result does not depend on chance.
        row.Xulie = k;
        row.Gailu = k == 1 ? 100 : 0;
        table[k] = row;
    }
    return table;
}

// What a weapon of this level earns per second, taken from the price table: an amount with its
// unit.
GoldCount Output(int lv) {
    const ZuanShiGouMai& row = GameAllData::Instance().GetZuanShiGouMaiData().at(lv);
    return GoldCount(static_cast<float>(row.MiaoChan), row.ChanChuDanWei);
}

// ---- daily check-in

struct CheckInCase {
    // Days already claimed, so the claim under test is for day count + 1.
    int count;
    bool advert;
    int diamonds;
};

// Day 1 pays 3 diamonds and day 7 pays 50; claiming through an advert doubles both. Either way the
// count goes up by one, the claim time becomes now and the panel closes.
TEST(CheckIn, PaysTheNextDayOnceAndStoresTheCount) {
    for (const CheckInCase c : {CheckInCase{0, false, 3}, CheckInCase{0, true, 6},
                                CheckInCase{6, false, 50}, CheckInCase{6, true, 100}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " advert " << c.advert);
        RewardWorld g(RewardWorld::Mode::Bare, [&] {
            Prefs::SetCheckInCount(c.count);
            Prefs::SetUserZS(0);
        });
        g.panels().CheckIn();
        g.Run(kFrame);
        CheckInSprite* panel = g.Open<CheckInSprite>();
        ASSERT_NE(panel, nullptr);
        if (c.advert) {
            g.Press(*panel, "window/ads");
            // Names the place that asked for the advert, which is set as soon as the button is
            // pressed.
            EXPECT_EQ(g.service().newPage, "CheckIn");
            g.AdvertPays();
        } else {
            g.Press(*panel, "window/get");
        }
        g.Run(1.2f);  // the diamonds fly in
        EXPECT_EQ(Prefs::UserZS(), c.diamonds);
        EXPECT_EQ(Prefs::CheckInCount(), c.count + 1);
        EXPECT_EQ(Prefs::CheckInOldLoginTime(), kNow);
        EXPECT_EQ(g.Open<CheckInSprite>(), nullptr);
    }
}

// Two claims race for the same day. The free one wins with 3 diamonds, and the advert's 6 must not
// be added when its reward arrives.
TEST(CheckIn, AdvertPayingAfterAFreeClaimPaysNothingMore) {
    RewardWorld g(RewardWorld::Mode::Bare, [] { Prefs::SetUserZS(0); });
    g.panels().CheckIn();
    g.Run(kFrame);
    CheckInSprite* panel = g.Open<CheckInSprite>();
    ASSERT_NE(panel, nullptr);
    g.Press(*panel, "window/ads");
    panel->Get();  // claimed while the advert is still loading its reward
    g.AdvertPays();
    g.Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 3);
    EXPECT_EQ(Prefs::CheckInCount(), 1);
}

TEST(CheckIn, OneClaimPerCalendarDayOfThePlayersClock) {
    constexpr int64_t kDay = 24LL * 60 * kTicksPerMinute;
    // Whole-number division drops the time of day, giving the midnight that began the current day.
    // The fixed clock stands at 22:13:20, so "earlier today" lies more than 22 hours back and
    // still counts as the same day.
    const int64_t today = kNow / kDay * kDay;  // kNow is late in its day
    struct Case {
        const char* what;
        int64_t lastClaim;
        bool pays;
    };
    // What counts is the calendar day, not the hours passed: one tick before midnight is already
    // yesterday and pays. A last claim dated tomorrow does not pay, so setting the clock back wins
    // nothing.
    for (const Case c : {Case{"earlier today", today, false}, Case{"a moment ago", kNow, false},
                         Case{"just before midnight", today - 1, true},
                         Case{"tomorrow: the clock was set back", today + kDay, false}}) {
        SCOPED_TRACE(c.what);
        RewardWorld g(RewardWorld::Mode::Bare, [&] {
            Prefs::SetCheckInCount(2);
            Prefs::SetCheckInOldLoginTime(c.lastClaim);
            Prefs::SetUserZS(0);
        });
        g.panels().CheckIn();
        g.Run(kFrame);
        CheckInSprite* panel = g.Open<CheckInSprite>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getButton->gameObject().activeSelf(), c.pays);
        EXPECT_EQ(panel->allClaimed.Get()->activeSelf(), !c.pays);
        // A claim that pays closes the panel at once (between frames), so the advert claim
        // goes through a handle that reads as gone then.
        const engine::Ref<CheckInSprite> open(panel);
        panel->Get();
        // Where the free claim was refused the panel is still open, and the advert route must be
        // refused too.
        if (CheckInSprite* still = open.Get()) still->ADSGet();
        // If an advert did start, it is allowed to pay, so a claim that should have been refused
        // shows up in the sums below.
        if (!g.ads->Shown().empty()) g.AdvertPays();
        g.Run(1.2f);
        // Two days are already claimed, so a paying case is day 3, worth 10 diamonds.
        EXPECT_EQ(Prefs::UserZS(), c.pays ? 10 : 0);
        EXPECT_EQ(Prefs::CheckInCount(), c.pays ? 3 : 2);
    }
}

TEST(CheckIn, AfterSevenDaysShowsAllTickedAndPaysNothing) {
    RewardWorld g(RewardWorld::Mode::Bare, [] {
        Prefs::SetCheckInCount(7);
        Prefs::SetUserZS(10);
    });
    g.panels().CheckIn();
    g.Run(kFrame);
    CheckInSprite* panel = g.Open<CheckInSprite>();
    ASSERT_NE(panel, nullptr);
    // The children are named after their day. A claimed day shows its tick and hides its reward.
    for (int day = 1; day <= 7; ++day) {
        engine::GameObject* d = panel->dayReward.Get()->Find(std::to_string(day));
        EXPECT_TRUE(d->Find("gou")->activeSelf()) << day;
        EXPECT_FALSE(d->Find("reward")->activeSelf()) << day;
    }
    EXPECT_FALSE(panel->getButton->gameObject().activeSelf());
    EXPECT_FALSE(panel->adsButton->gameObject().activeSelf());
    EXPECT_TRUE(panel->allClaimed.Get()->activeSelf());
    // The buttons are hidden, so both claims are called directly to show that the methods
    // themselves refuse as well.
    panel->Get();
    panel->ADSGet();
    g.Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 10);
    EXPECT_EQ(Prefs::CheckInCount(), 7);
    g.Press(*panel, "window/close");
    g.Run(kFrame);
    EXPECT_EQ(g.Open<CheckInSprite>(), nullptr);
}

// ---- wheels

struct DrawCase {
    WheelWeights weights;
    // The draw, from 0 to 99 in these cases.
    int r;
    // The segment to keep when no running sum exceeds the draw.
    int previous;
    int want;
};

// The even weights run up to 10, 30, 60, 80, 90, 100. A draw of 59 is first exceeded by 60, so
// segment 3 wins; a draw of 10 does not fall below the first sum of 10, so segment 2 wins. The
// short weights stop at 90, so 95 matches nothing and the previous segment stays.
TEST(WheelDraw, FirstSegmentWhoseRunningSumExceedsTheDraw) {
    const WheelWeights even = {10, 20, 30, 20, 10, 10};
    const WheelWeights short90 = {10, 20, 30, 20, 10, 0};
    for (const DrawCase c : {
             DrawCase{even, 59, 6, 3},
             DrawCase{even, 0, 6, 1},
             DrawCase{even, 9, 6, 1},
             DrawCase{even, 10, 6, 2},
             DrawCase{even, 99, 6, 6},
             DrawCase{short90, 95, 6, 6},  // fresh panel: nothing qualifies
             DrawCase{short90, 95, 2, 2},  // the previous result carries over
             DrawCase{short90, 89, 6, 5},
         }) {
        EXPECT_EQ(DrawWheelSegment(c.weights, c.r, c.previous), c.want) << "r " << c.r;
    }
}

float RestOf(const engine::GameObject& wheel) {
    const float z = std::fmod(wheel.transform().localEulerAngles().z, 360.0f);
    // fmod keeps the sign of its argument, so a wheel at -30 degrees comes out as -30 and is
    // brought to 330 to compare with the rest angles.
    return z < 0.0f ? z + 360.0f : z;
}

TEST(LuckyWheel, TurnsFiveSecondsAndRestsWithTheDrawnSliceUnderThePointer) {
    RewardWorld g(RewardWorld::Mode::Board, [] { Prefs::SetUserZS(100); });
    g.panels().Lucky();
    g.Run(kFrame);
    LuckySprite* panel = g.Open<LuckySprite>();
    ASSERT_NE(panel, nullptr);
    // A table whose one row pays diamonds makes the result visible.
    static const std::map<int, ZhuJieMian> table = {
        {1, {1, 4, 20, 1, 0, 0}},  {2, {2, 4, 20, 1, 0, 0}}, {3, {3, 4, 20, 1, 0, 40}},
        {4, {4, 4, 20, 1, 0, 60}}, {5, {5, 4, 20, 1, 0, 0}}, {6, {6, 4, 20, 1, 0, 0}}};
    // The panel keeps a pointer, not a copy, so the table has to stay alive for as long as the
    // panel may read it. Rows 3 and 4 carry all the weight, 40 and 60, so no other segment can be
    // drawn.
    panel->zhujiemiam = &table;
    g.Press(*panel, "window/buy");
    // A spin costs 5 diamonds, taken at the press and not at the end of the turn.
    EXPECT_EQ(Prefs::UserZS(), 95);
    // The result is already drawn when the wheel starts to turn; the turn merely brings the wheel
    // round to it.
    const int k = panel->rewardId;
    ASSERT_TRUE(k == 3 || k == 4) << k;
    engine::GameObject* wheel = panel->rotate.Get();
    // The two waits enclose the five-second turn: after 4.8 seconds the wheel is still moving and
    // short of its rest angle, and after about 5.1 it has stopped there.
    g.Run(4.8f);
    EXPECT_TRUE(panel->turns().turning());
    EXPECT_GT(std::fabs(RestOf(*wheel) - WheelRestAngle(k)), 0.01f);
    g.Run(0.3f);
    EXPECT_FALSE(panel->turns().turning());
    EXPECT_NEAR(RestOf(*wheel), WheelRestAngle(k), 0.05f);
    g.Run(1.2f);
    // 95 plus the prize of 20.
    EXPECT_EQ(Prefs::UserZS(), 115);  // paid once, the panel stays open
    ASSERT_EQ(g.Open<LuckySprite>(), panel);

    // The slice with the drawn row's picture is the one nearest the pointer.
    const glm::vec2 pointer = panel->gameObject()
                                  .Find("window/zhizhen")
                                  ->GetComponent<engine::ui::RectTransform>()
                                  ->screenCenter();
    // A check that does not rely on WheelRestAngle: it measures on screen which slice has its
    // centre closest to the pointer. If the angles and the artwork disagreed, the angle checks
    // above could pass and this one would fail.
    int nearest = 0;
    float best = 1e9f;
    for (int s = 1; s <= kWheelSegments; ++s) {
        const glm::vec2 c = wheel->Find(std::to_string(s))
                                ->GetComponent<engine::ui::RectTransform>()
                                ->screenCenter();
        const float d = glm::length(c - pointer);
        if (d < best) best = d, nearest = s;
    }
    EXPECT_EQ(nearest, k);
}

struct PrizeCase {
    const char* name;
    // The second value, Wupin, chooses the prize: 1 is gold, 2 boxes, 3 a speed-up, 4 diamonds and
    // 5 a gold multiplier.
    ZhuJieMian row;
    bool closes;
};

// Each prize is tested in a new world, and the effects of the other prizes are checked to be
// absent as well. The diamond prize leaves the panel open, while the other three close it.
TEST(LuckyWheel, EachPrizeIsPaidOnceAtTheEndOfTheTurn) {
    for (const PrizeCase c : {
             PrizeCase{"boxes", {1, 2, 0, 1, 0, 100}, true},
             PrizeCase{"speed-up", {1, 3, 0, 1, 0, 100}, true},
             PrizeCase{"diamonds", {1, 4, 20, 1, 0, 100}, false},
             PrizeCase{"multiplier", {1, 5, 0, 1, 0, 100}, true},
         }) {
        SCOPED_TRACE(c.name);
        RewardWorld g(RewardWorld::Mode::Board, [] {
            Prefs::SetUserZS(10);
            Prefs::SetUserWeaponLevel(6);
        });
        g.panels().Lucky();
        g.Run(kFrame);
        LuckySprite* panel = g.Open<LuckySprite>();
        ASSERT_NE(panel, nullptr);
        const std::map<int, ZhuJieMian> table = OnePrize(c.row);
        panel->zhujiemiam = &table;
        g.Press(*panel, "window/buy");
        // The turn takes five seconds; the second wait gives the diamonds time to fly in.
        g.Run(5.1f);
        g.Run(1.2f);
        // Prize boxes hold a weapon one level below the JinBi value of the player's weapon level,
        // but never below level 1.
        const int boxLv =
            std::max(GameAllData::Instance().GetZuanShiQiangData().at(6).JinBi - 1, 1);
        int boxes = 0;
        for (const auto& ref : CombineController::instance->weaponsPlatforms)
            if (WeaponsPlatform* wp = ref.Get();
                wp && wp->box.Get() && wp->boxLv == 2 && wp->level == boxLv)
                ++boxes;
        EXPECT_EQ(boxes, c.row.Wupin == 2 ? 4 : 0);
        EXPECT_EQ(CombineController::instance->fireTimeGrade, c.row.Wupin == 3 ? 1 : 0);
        // Of 10 diamonds the spin takes 5, and the diamond prize brings back 20, making 25.
        EXPECT_EQ(Prefs::UserZS(), c.row.Wupin == 4 ? 25 : 5);
        EXPECT_EQ(GameSprite::instance->JBMultiple, c.row.Wupin == 5 ? 5 : 1);
        EXPECT_EQ(g.Open<LuckySprite>() == nullptr, c.closes);
    }
}

TEST(LuckyWheel, GoldPaysWholeMinutesOfTheFiringLine) {
    // Weapons of levels 3 and 5 stand on firing positions 11 and 14. The gold prize is worked out
    // from what these positions hold in the saved values.
    RewardWorld g(RewardWorld::Mode::Bare, [] {
        Prefs::SetUserZS(10);
        Prefs::SetUserJB(GoldCount(0.0f, 0));
        Prefs::SetBoxWeaponLevel(11, 3);
        Prefs::SetBoxWeaponLevel(14, 5);
    });
    g.panels().Lucky();
    g.Run(kFrame);
    LuckySprite* panel = g.Open<LuckySprite>();
    ASSERT_NE(panel, nullptr);
    const std::map<int, ZhuJieMian> table = OnePrize({1, 1, 0, 1, 90, 100});
    panel->zhujiemiam = &table;
    g.Press(*panel, "window/buy");
    g.Run(6.3f);
    // The row grants 90 seconds, which counts as one whole minute, so both weapons pay 60 seconds
    // of output and the other 30 are dropped.
    const GoldCount want = (Output(3) + Output(5)) * 60.0f;
    EXPECT_EQ(Prefs::UserJB().ToShowString(), want.ToShowString());
    EXPECT_NE(g.Open<LuckySprite>(), nullptr);
}

// With 4 diamonds a spin costing 5 cannot be bought: nothing is taken, no turn starts, and the
// store opens.
TEST(LuckyWheel, ShortOfDiamondsOpensTheStoreAndTakesNothing) {
    RewardWorld g(RewardWorld::Mode::Bare, [] { Prefs::SetUserZS(4); });
    g.panels().Lucky();
    g.Run(kFrame);
    LuckySprite* panel = g.Open<LuckySprite>();
    ASSERT_NE(panel, nullptr);
    g.Press(*panel, "window/buy");
    EXPECT_EQ(Prefs::UserZS(), 4);
    EXPECT_FALSE(panel->turns().turning());
    const auto open = g.panels().OpenPanels();
    EXPECT_NE(std::find(open.begin(), open.end(), "UI/StoreSprite"), open.end());
}

// Ten diamonds buy two spins of 5. The second press comes one second into the first turn, so it
// waits in line. Closing the panel does not lose either prize: 10 - 10 + 20 + 20 = 40.
TEST(LuckyWheel, ASpinBoughtDuringATurnFollowsItAndClosingPaysBoth) {
    RewardWorld g(RewardWorld::Mode::Board, [] { Prefs::SetUserZS(10); });
    g.panels().Lucky();
    g.Run(kFrame);
    LuckySprite* panel = g.Open<LuckySprite>();
    ASSERT_NE(panel, nullptr);
    const std::map<int, ZhuJieMian> table = OnePrize({1, 4, 20, 1, 0, 100});
    panel->zhujiemiam = &table;
    g.Press(*panel, "window/buy");
    g.Run(1.0f);
    g.Press(*panel, "window/buy");
    EXPECT_EQ(panel->turns().waiting(), 1);
    g.Press(*panel, "window/close");
    g.Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 40);
    EXPECT_EQ(g.Open<LuckySprite>(), nullptr);
}

// ---- airdrop box

TEST(Airdrop, TypeChoosesTheFormAndTheWheelAdvertIsKTX1) {
    RewardWorld g(RewardWorld::Mode::Board);
    // Both forms are tried in the same world, one after the other, so the second also shows that
    // the panel can be opened again after it has closed.
    for (int type : {0, 1}) {
        g.panels().KTXOpen();
        g.Run(kFrame);
        KTXSptire* panel = g.Open<KTXSptire>();
        ASSERT_NE(panel, nullptr);
        panel->OpenKTX(type);
        EXPECT_EQ(panel->bg.Get()->activeSelf(), type == 1) << type;
        EXPECT_EQ(panel->bg2.Get()->activeSelf(), type != 1) << type;
        if (type == 1) {
            g.Press(*panel, "bg/ads");
            // The leading space belongs to the name, and the comparison is exact.
            EXPECT_EQ(g.service().newPage, " KTX1");
            g.AdvertPays();
            EXPECT_TRUE(panel->turns().turning());
            // Read now because the panel closes itself at the end of the turn and must not be
            // touched after that.
            const int k = panel->rewardId;
            g.Run(5.1f);
            // The expected multiplier is looked up in the airdrop table under the segment that was
            // drawn, so the test holds for any result.
            const int beishu = GameAllData::Instance().GetKongtouxiangData().at(k).Beishu;
            EXPECT_EQ(GameSprite::instance->JBMultiple, beishu);
        } else {
            g.Press(*panel, "bg2/ads2");
            EXPECT_EQ(g.service().newPage, "KTX2");
            g.AdvertPays();
            g.Run(0.3f);
            EXPECT_EQ(g.BoxesOnBoard(2), 4);
        }
        EXPECT_EQ(g.Open<KTXSptire>(), nullptr);
    }
}

// ---- offline earnings

TEST(Offline, MinutesAwayAreCappedAndAClockSetBackPaysNothing) {
    // MinutesAway takes no clock of its own, so a world with a fixed time has to exist. Ten
    // minutes count in full, a login time in the future gives 0, and 3000 minutes are cut to 1200,
    // which is 20 hours.
    engine::World world;
    GameFunc::SetFixedNowTicks(world, kNow);
    EXPECT_DOUBLE_EQ(OfflineRewardsScript::MinutesAway(kNow - 10 * kTicksPerMinute), 10.0);
    EXPECT_DOUBLE_EQ(OfflineRewardsScript::MinutesAway(kNow + 10 * kTicksPerMinute), 0.0);
    EXPECT_DOUBLE_EQ(OfflineRewardsScript::MinutesAway(kNow - 3000 * kTicksPerMinute), 1200.0);
}

TEST(Offline, TwoWeaponsTenMinutesPayThreeSecondsAMinuteAndTheAdvertTriples) {
    const std::map<int, ZuanShiGouMai> table = {
        {1, {1, 1, "", 1, 0, 0, 0, 0, 1.0, 0, 10, 0, 0, 0}}};
    for (const bool advert : {false, true}) {
        SCOPED_TRACE(advert ? "advert" : "free");
        RewardWorld g(RewardWorld::Mode::Bare, [] {
            Prefs::SetUserJB(GoldCount(0.0f, 0));
            Prefs::SetBoxWeaponLevel(11, 1);
            Prefs::SetBoxWeaponLevel(17, 1);
        });
        // Two weapons earning 10 a second, each paid for 3 seconds per minute over 10 minutes: 2 *
        // 10 * 3 * 10 = 600.
        EXPECT_EQ(OfflineRewardsScript::OfflineAmount(table, 10.0).ToShowString(), "600");
        // The panel itself, with the shipped table and the saved login time ten minutes back.
        Prefs::SetOldLoginTime(kNow - 10 * kTicksPerMinute);
        engine::GameObject* templ = g.world.resources().LoadTemplate("UI/OfflineRewards");
        // Placed under the panel manager, since Open searches there.
        g.world.Instantiate(*templ, &g.panels().gameObject())->SetActive(true);
        g.Run(kFrame);
        OfflineRewardsScript* panel = g.Open<OfflineRewardsScript>();
        ASSERT_NE(panel, nullptr);
        const GoldCount base = Output(1) * 3.0f * 10.0 + Output(1) * 3.0f * 10.0;
        EXPECT_EQ(panel->goldCount.ToShowString(), base.ToShowString());
        EXPECT_EQ(panel->jb->text(), base.ToShowString());
        // Opening the panel moves the login time to now, so the same ten minutes cannot be paid a
        // second time.
        EXPECT_EQ(Prefs::OldLoginTime(), kNow);
        if (advert) {
            g.Press(*panel, "window/ads");
            EXPECT_EQ(g.service().newPage, "OfflineRewards");
            g.AdvertPays();
        } else {
            g.Press(*panel, "window/get");
        }
        g.Run(1.2f);
        EXPECT_EQ(Prefs::UserJB().ToShowString(), (advert ? base * 3.0f : base).ToShowString());
        EXPECT_EQ(g.Open<OfflineRewardsScript>(), nullptr);
    }
}

TEST(Offline, TwoHoursAwayOpensThePanelAtOneSecondAndTakingItPays) {
    RewardWorld g(RewardWorld::Mode::Bare, [] {
        Prefs::SetUserJB(GoldCount(0.0f, 0));
        Prefs::SetBoxWeaponLevel(12, 4);
        Prefs::SetOldLoginTime(kNow - 120 * kTicksPerMinute);
    });
    // Start-up has already run about 0.73 seconds, so this passes the one-second mark at which the
    // panel opens.
    g.Run(0.4f);  // one second after start
    OfflineRewardsScript* panel = g.Open<OfflineRewardsScript>();
    ASSERT_NE(panel, nullptr);
    g.Press(*panel, "window/get");
    g.Run(1.2f);
    // 120 minutes at 3 seconds each make 360 seconds of the level 4 weapon's output.
    EXPECT_EQ(Prefs::UserJB().ToShowString(), (Output(4) * 3.0f * 120.0).ToShowString());
}

// ---- red box

// A red box on the first slot, tapped once: its panel is what the player sees next.
WeaponsPlatform& TapRedBox(RewardWorld& g) {
    WeaponsPlatform& slot = *CombineController::instance->weaponsPlatforms.at(0).Get();
    // The first argument is the weapon level inside the box, the second the kind of box; kind 5 is
    // the red one.
    slot.CreateBox(7, 5);
    g.Run(kFrame);
    slot.ReleaseBox();
    g.Run(kFrame);
    return slot;
}

TEST(RedBox, OpensThreeLevelSixBoxesOnlyWhenTheAdvertPays) {
    RewardWorld g(RewardWorld::Mode::Board);
    WeaponsPlatform& slot = TapRedBox(g);
    OpenRedBoxSprite* panel = g.Open<OpenRedBoxSprite>();
    ASSERT_NE(panel, nullptr);
    g.Press(*panel, "window/ads");
    EXPECT_EQ(g.service().newPage, "FreeUpGrade");
    // Without a reward no boxes arrive and the panel stays open for another try.
    g.AdvertCloses();  // watched to no reward
    g.Run(1.0f);
    EXPECT_EQ(g.BoxesOnBoard(6), 0);
    EXPECT_EQ(g.Open<OpenRedBoxSprite>(), panel);

    g.Run(3.0f);  // the rewarded slots load again
    // The first round of loads is used up, so the new requests have to be answered before the
    // button can show an advert again.
    for (const auto& load : g.ads->Loads()) g.ads->Finish(load.id, true);
    g.Run(kFrame);
    g.Press(*panel, "window/ads");
    g.AdvertPays();
    EXPECT_EQ(g.Open<OpenRedBoxSprite>(), nullptr);
    g.Run(1.0f);
    int boxes = 0;
    for (const auto& ref : CombineController::instance->weaponsPlatforms)
        if (WeaponsPlatform* wp = ref.Get(); wp && wp->box.Get() && wp->boxLv == 6) {
            // The new boxes are of kind 6 and carry the weapon level of the red box they came
            // from.
            EXPECT_EQ(wp->level, 7);
            ++boxes;
        }
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(slot.boxLv == 5 && slot.box.Get(), false);  // the red box itself is gone
}

TEST(RedBox, ItsRewardLeavesABoxThatLandedAfterItTimedOut) {
    RewardWorld g(RewardWorld::Mode::Board);
    WeaponsPlatform& slot = TapRedBox(g);
    OpenRedBoxSprite* panel = g.Open<OpenRedBoxSprite>();
    ASSERT_NE(panel, nullptr);
    g.Run(20.0f);  // the red box times out while its panel stays open
    ASSERT_EQ(slot.box.Get(), nullptr);
    // The slot now holds something the panel was not opened for. The reward has to tell the two
    // boxes apart and remove neither this one nor its level 3 weapon, yet still pay its three
    // boxes.
    slot.CreateBox(3, 2);  // a bought box lands on the same slot
    g.Press(*panel, "window/ads");
    g.AdvertPays();
    g.Run(1.0f);
    ASSERT_NE(slot.box.Get(), nullptr) << "the bought box was taken away";
    EXPECT_EQ(slot.boxLv, 2);
    EXPECT_EQ(slot.level, 3);
    EXPECT_EQ(g.BoxesOnBoard(6), 3) << "the advert still pays the red box's three boxes";
}

TEST(RedBox, TappedWhileAFreeUpgradeIsDueOpensItsPanelAndKeepsTheUpgrade) {
    RewardWorld g(RewardWorld::Mode::Board, [] { Prefs::SetUserWeaponLevel(10); });
    CombineController& board = *CombineController::instance.Get();
    WeaponsPlatform& slot = *board.weaponsPlatforms.at(4).Get();
    slot.CreateBox(1, 5);
    g.Run(kFrame);
    // Large enough for a free upgrade to be due, so this tap could open either panel.
    board.freeUpGradeTime = 200.0f;
    const glm::vec3 s =
        engine::Camera::Main(g.world)->WorldToScreenPoint(slot.transform().position());
    // Real input is used here because choosing the panel is part of handling the tap; calling
    // ReleaseBox directly would skip that choice. Press and release go into separate frames.
    g.world.input().QueuePress({s.x, s.y});
    g.Run(kFrame);
    g.world.input().QueueRelease({s.x, s.y});
    g.Run(kFrame);
    EXPECT_NE(g.Open<OpenRedBoxSprite>(), nullptr);
    // A used upgrade would have started its timer again, so a value still close to 200 means that
    // it is kept for the next tap.
    EXPECT_GT(board.freeUpGradeTime, 180.0f);
}

TEST(RedBox, TappedAgainWhileItsRewardIsOnTheWayPaysOnce) {
    RewardWorld g(RewardWorld::Mode::Board);
    WeaponsPlatform& slot = TapRedBox(g);
    g.Press(*g.Open<OpenRedBoxSprite>(), "window/ads");
    g.AdvertPays();
    // Tapping the paid box again must neither open a panel nor bring three more boxes.
    slot.ReleaseBox();  // the box is still there for half a second
    g.Run(kFrame);
    EXPECT_EQ(g.Open<OpenRedBoxSprite>(), nullptr) << "no second panel for a paid box";
    g.Run(1.0f);
    EXPECT_EQ(g.BoxesOnBoard(6), 3);
}

// ---- advert rests

TEST(AdvertRest, LastsUntilTheLineHasEarnedThreeTimesTheReward) {
    struct Case {
        const char* name;
        // What the reward is worth, as an amount with its unit.
        GoldCount worth;
        GoldCount incomePerSec;
        // The reward's own interval in seconds, below which a rest must not fall.
        float shortest;
        float rest;
    };
    // One unit is a factor of 1000, so 100 in unit 1 is 100,000; at 1000 a second that takes 100
    // seconds to earn, and the rest is three times as long. Two amounts in unit 40 are each too
    // large for a float, though their ratio of 600 is small, giving 1800. With no income there is
    // nothing to divide by, so the longest rest of an hour applies.
    const Case cases[] = {
        {"three times the earning", GoldCount(100.0f, 1), GoldCount(1000.0f, 0), 15.0f, 300.0f},
        {"amounts past a float's range", GoldCount(600.0f, 40), GoldCount(1.0f, 40), 15.0f,
         1800.0f},
        {"never below its own interval", GoldCount(1.0f, 1), GoldCount(1.0f, 2), 120.0f, 120.0f},
        {"an hour at most", GoldCount(1.0f, 5), GoldCount(1.0f, 0), 15.0f, 3600.0f},
        {"an hour while nothing earns", GoldCount(1.0f, 0), GoldCount(0.0f, 0), 15.0f, 3600.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(advert_rest::RestSec(c.worth, c.incomePerSec, c.shortest), c.rest, 0.5f)
            << c.name;
}

// Each paid advert reward of the board comes back once the firing line (one weapon here) has
// earned three times its worth, not at its own short interval.
TEST(AdvertRest, APaidRewardComesBackWhenTheLineHasEarnedThreeTimesItsWorth) {
    struct Case {
        const char* name;
        int lineWeapon;  // so that the rest is a few minutes
        // Takes the reward with an advert that pays; returns what it was worth.
        std::function<GoldCount(RewardWorld&)> take;
        // Whether the reward is on offer now.
        std::function<bool(RewardWorld&)> offered;
    };
    auto slot = [](int i) -> WeaponsPlatform& {
        return *CombineController::instance->weaponsPlatforms.at(static_cast<size_t>(i)).Get();
    };
    auto tap = [](RewardWorld& g, WeaponsPlatform& s) {
        // Slots stand in the world while input is in screen points, so the position goes through
        // the main camera first.
        const glm::vec3 p =
            engine::Camera::Main(g.world)->WorldToScreenPoint(s.transform().position());
        g.world.input().QueuePress({p.x, p.y});
        g.Run(kFrame);
        g.world.input().QueueRelease({p.x, p.y});
        g.Run(kFrame);
    };
    size_t shownBefore = 0;
    // The arsenal's one advert row (level JinBi + 1); the open arsenal refills its rows as the
    // gold changes.
    auto arsenalAdvertRow = [&](RewardWorld& g) -> ArsenalItemData* {
        if (!g.Open<ArsenalSprite>()) {
            g.panels().Arsenal();
            g.Run(kFrame);
        }
        // Collected again on each call: rows from an earlier call may have been replaced since,
        // and replaced ones can still be in the tree for the rest of the frame.
        std::vector<ArsenalItemData*> rows;
        g.panels().gameObject().GetComponentsInChildren(rows, true);
        for (ArsenalItemData* row : rows)
            if (row->gameObject().activeInHierarchy() && !row->gameObject().destroyRequested() &&
                row->buyType == ArsenalItemData::Advert)
                return row;
        ADD_FAILURE() << "no advert row";
        return nullptr;
    };
    const Case cases[] = {
        {"advert for gold", 13,
         [](RewardWorld& g) {
             GameSprite& hud = *GameSprite::instance.Get();
             // Taken before the advert pays, while the amount on offer is still the one the player
             // was shown. The advert pays it twice over.
             const GoldCount worth = hud.adsAddJinbi * 2.0f;
             hud.AdsBuyWeaponJB();
             g.AdvertPays();
             return worth;
         },
         [](RewardWorld&) {
             // With the gold back at zero and the counters refreshed, the button's state does not
             // depend on how much the line earned during the wait.
             Prefs::SetUserJB(GoldCount(0.0f, 0));
             CommonManager::instance->UpdateMoney();
             return GameSprite::instance->adsJinbi->gameObject().activeSelf();
         }},
        {"red box", 15,
         [&](RewardWorld& g) {
             slot(0).CreateBox(8, 5);
             g.Run(kFrame);
             slot(0).ReleaseBox();
             g.Run(kFrame);
             g.Press(*g.Open<OpenRedBoxSprite>(), "window/ads");
             g.AdvertPays();
             // Three boxes with level 8 weapons, valued at that level's base price.
             return BasePrice(8) * 3.0f;
         },
         [](RewardWorld& g) { return g.BoxesOnBoard(5) > 0; }},
        {"free upgrade", 15,
         [&](RewardWorld& g) {
             // Makes the upgrade due for the first take. In the check further down the timer is
             // left alone, so there it has to come due by itself.
             CombineController::instance->freeUpGradeTime = 200.0f;
             slot(9).CreateBox(3, 2);
             g.Run(kFrame);
             tap(g, slot(9));
             FreeUpGradeSprite* panel = g.Open<FreeUpGradeSprite>();
             // Noted before the advert pays, as the panel may be gone afterwards.
             const int up = panel->upLv;
             g.Press(*panel, "window/ads");
             g.AdvertPays();
             return BasePrice(up);
         },
         [&](RewardWorld& g) {
             slot(8).CreateBox(3, 2);
             g.Run(kFrame);
             tap(g, slot(8));
             FreeUpGradeSprite* panel = g.Open<FreeUpGradeSprite>();
             if (panel) panel->CloseWindows();
             g.Run(kFrame);
             // Empties the slot again, so that the second check can put its box there.
             if (WeaponsPlatform& s = slot(8); s.HoldsWeapon()) s.RecycleWeapon();
             return panel != nullptr;
         }},
        {"arsenal advert row", 14,
         [&](RewardWorld& g) {
             ArsenalItemData* row = arsenalAdvertRow(g);
             // The rows are refilled when the gold changes, so the level is noted before buying.
             const int level = row->lvId;
             row->BuyAds();
             g.AdvertPays();
             shownBefore = g.ads->Shown().size();
             return BasePrice(level);
         },
         [&](RewardWorld& g) {
             ArsenalItemData* row = arsenalAdvertRow(g);
             const bool shown = row->ads.Get()->activeSelf();
             shownBefore = g.ads->Shown().size();  // other adverts may have run meanwhile
             // What the row shows and what it does have to agree: an advert button in view must
             // start an advert, and a hidden one must refuse.
             row->BuyAds();  // refused while resting: no advert starts
             const bool started = g.ads->Shown().size() > shownBefore;
             if (started) g.AdvertPays();
             shownBefore = g.ads->Shown().size();
             EXPECT_EQ(shown, started);
             return shown;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardWorld g(RewardWorld::Mode::Board, [&] {
            Prefs::SetUserWeaponLevel(12);
            Prefs::SetUserJB(GoldCount(0.0f, 0));
            // The single weapon on firing position 11 needs its soldier there, otherwise the line
            // would earn nothing and the rest would be the full hour.
            Prefs::SetBoxHaveMan(11);
            Prefs::SetBoxWeaponLevel(11, c.lineWeapon);
        });
        g.Run(4.0f);                                   // the soldier has landed with its weapon
        CombineController::instance->boxTime = -1e6f;  // no timed boxes filling the slots
        const GoldCount worth = c.take(g);
        // Worked out with a shortest interval of 0, so it is three times the earning time alone.
        // The two assertions keep it clear of the rewards' own intervals and of the hour's limit,
        // so the wait below tests the earning rule and nothing else.
        const float rest = advert_rest::RestSec(worth, Output(c.lineWeapon), 0.0f);
        ASSERT_GT(rest, 190.0f) << "longer than any of the rewards' own intervals";
        ASSERT_LT(rest, 1200.0f) << "a rest the test can wait for";
        // Checks five seconds before the end of the rest and about five seconds after it. The
        // margin absorbs the few frames that taking and testing the reward use up themselves.
        g.Run(rest - 5.0f);
        EXPECT_FALSE(c.offered(g)) << "offered again after " << rest - 5.0f << " s";
        g.Run(10.0f);
        EXPECT_TRUE(c.offered(g)) << "still resting after " << rest + 5.0f << " s";
    }
}

}  // namespace
}  // namespace vantrel
