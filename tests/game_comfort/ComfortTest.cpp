// The comfort controls in the whole game: taking a sale back, merge all, pause.
#include "engine/core/PlayerSettings.h"
#include "engine/ui/Toast.h"
#include "game/board/MergeAll.h"
#include "game/board/PlayerPlatform.h"
#include "game/services/GameStats.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SaleUndo.h"
#include "game_ui/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vantrel {
namespace {

using testing::GameWorld;

std::string GoldText() {
    return Prefs::UserJB().ToShowString();
}

// Weapon levels on merge slots 1-10 (0: none).
std::vector<int> Board(GameWorld& g) {
    std::vector<int> levels;
    // An empty slot counts as 0 whatever its level field still holds. Index 0 of the result is
    // slot 1.
    for (int i = 1; i <= 10; ++i) levels.push_back(g.Slot(i).HoldsWeapon() ? g.Slot(i).level : 0);
    return levels;
}

// The slot's level is handed to the hud first, while the weapon is still there to read it from;
// only then is the weapon removed.
void Sell(GameWorld& g, int slot) {
    g.hud().SetDelect(true, g.Slot(slot).level);
    g.hud().DeestoryWeapon(g.Slot(slot));
}

struct UndoCase {
    const char* name;
    float undoAfterSec;
    bool slotTakenMeanwhile;
    bool givesBack;
    int backOnSlot;  // where the weapon returns
};

class SaleUndoTest : public ::testing::TestWithParam<UndoCase> {};

// The gold is read before the sale and again just before the undo. A granted undo must restore the
// first text, even after coins still in flight have had time to land. A refused one must leave the
// second text and the empty slot as they are.
TEST_P(SaleUndoTest, GivesTheWeaponAndTheGoldBackWithinFiveSeconds) {
    const UndoCase& c = GetParam();
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        Prefs::SetUserJB(GoldCount(5000.0f, 0));
        Prefs::SetBoxWeaponLevel(3, 4);
    });
    g.Run(1.0f);
    ASSERT_TRUE(g.Slot(3).HoldsWeapon());
    const std::string before = GoldText();
    Sell(g, 3);
    EXPECT_FALSE(g.Slot(3).HoldsWeapon());
    EXPECT_TRUE(SaleUndo::instance->CanUndo());
    // Puts another weapon on the sold one's slot. Slot 3 was the only one filled at the start, so
    // the first free slot is then 1.
    if (c.slotTakenMeanwhile) g.Slot(3).CreateWeapon(1);
    g.Run(c.undoAfterSec);
    const std::string sold = GoldText();

    EXPECT_EQ(SaleUndo::instance->Undo(), c.givesBack);
    g.Run(1.5f);  // a payment still flying would have landed by now
    if (c.givesBack) {
        EXPECT_EQ(GoldText(), before);
        EXPECT_EQ(g.Slot(c.backOnSlot).level, 4);
        EXPECT_TRUE(g.Slot(c.backOnSlot).HoldsWeapon());
        EXPECT_FALSE(SaleUndo::instance->CanUndo()) << "one sale, one undo";
    } else {
        EXPECT_NE(GoldText(), before);
        EXPECT_EQ(GoldText(), sold);
        EXPECT_FALSE(g.Slot(3).HoldsWeapon());
    }
}

// The waits fall while the coins fly, after they have landed, and just past the limit of 5 s. The
// case names become test names, for which gtest accepts only letters, digits and underscores, each
// name once.
INSTANTIATE_TEST_SUITE_P(Sales, SaleUndoTest,
                         ::testing::Values(UndoCase{"WhileTheCoinsFly", 0.4f, false, true, 3},
                                           UndoCase{"AfterThePayment", 3.0f, false, true, 3},
                                           UndoCase{"OwnSlotTakenGoesToTheFirstFree", 2.0f, true,
                                                    true, 1},
                                           UndoCase{"TooLate", 5.2f, false, false, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

// The purse starts empty, so the sale is its only income. Once that is gone the undo cannot be
// paid for: it must be refused with a message, hand back no weapon and remain on offer.
TEST(SaleUndo, RefusesWhenTheSaleGoldIsSpentAndKeepsTheOffer) {
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        Prefs::SetUserJB(GoldCount(0.0f, 0));
        Prefs::SetBoxWeaponLevel(3, 6);
    });
    g.Run(1.0f);
    Sell(g, 3);
    // Gives the payment time to arrive, so that emptying the purse below really removes it and no
    // late coins refill it.
    g.Run(1.5f);
    Prefs::SetUserJB(GoldCount(0.0f, 0));  // spent
    EXPECT_FALSE(SaleUndo::instance->Undo());
    EXPECT_EQ(engine::ui::CurrentToast(g.world), "Not enough gold!");
    EXPECT_TRUE(SaleUndo::instance->CanUndo());
    EXPECT_FALSE(g.Slot(3).HoldsWeapon());
}

TEST(MergeAll, MergesEachPairOnTheMergeSlotsOnceAMinuteAndLeavesTheFiringLine) {
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        // Two 3s, two 5s and a single 2. The pairs become a 4 and a 6 and the 2 stays, which makes
        // two merges.
        for (auto [slot, lv] : {std::pair{1, 3}, {2, 5}, {4, 3}, {7, 5}, {9, 2}})
            Prefs::SetBoxWeaponLevel(slot, lv);
        // A third 3 stands on the firing line, where it would be a tempting partner. It must still
        // be level 3 afterwards.
        Prefs::SetBoxHaveMan(11);
        Prefs::SetBoxWeaponLevel(11, 3);
    });
    g.Run(2.0f);
    ASSERT_TRUE(MergeAll::instance->Press());
    g.Run(3.0f);

    std::vector<int> levels = Board(g);
    // Empty slots are dropped and the rest sorted, because the test cares which levels remain and
    // not where they land.
    levels.erase(std::remove(levels.begin(), levels.end(), 0), levels.end());
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(g.board().playerPlatforms[0]->level, 3);
    EXPECT_EQ(GameStats::Read().merges, 2);

    // Pairs up with the 2 left over, so there is something to merge and a refusal can only come
    // from the cooldown. After the wait the two 2s become the board's only 3.
    g.Slot(10).CreateWeapon(2);
    EXPECT_FALSE(MergeAll::instance->Press()) << "within the minute";
    // No timed boxes meanwhile: one holding a 2 would leave a third 2 unpaired.
    g.board().boxTime = -1e6f;
    g.Run(MergeAll::kCooldownSec);
    EXPECT_TRUE(MergeAll::instance->Press());
    g.Run(1.0f);
    const std::vector<int> after = Board(g);
    EXPECT_EQ(std::count(after.begin(), after.end(), 2), 0) << ::testing::PrintToString(after);
    EXPECT_EQ(std::count(after.begin(), after.end(), 3), 1) << ::testing::PrintToString(after);
}

TEST(Pause, PStandsTheGameStillAndShowsItUntilPressedAgain) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    g.Run(1.0f);
    // The same key both pauses and resumes, so input must still be handled while the time scale is
    // 0.
    g.world.input().QueueKey("P");
    g.Run(0.1f);
    EXPECT_EQ(g.world.time().timeScale, 0.0f);
    ASSERT_TRUE(PauseControl::instance->screen.Get());
    EXPECT_TRUE(PauseControl::instance->screen->activeSelf());
    // A stopped clock adds nothing at all, so the comparison after the 2 s run can be exact.
    const double gameTime = g.world.time().time;
    g.Run(2.0f);
    EXPECT_EQ(g.world.time().time, gameTime);

    g.world.input().QueueKey("P");
    g.Run(0.1f);
    EXPECT_EQ(g.world.time().timeScale, 1.0f);
    EXPECT_FALSE(PauseControl::instance->screen->activeSelf());
}

TEST(Pause, AHiddenWindowPausesOnlyWhenThePlayerAskedForIt) {
    for (const bool keepPlaying : {true, false}) {
        // A fresh game for each round, so neither the setting nor a pause carries over from the
        // one before.
        GameWorld g;
        engine::PlayerChoices c;
        c.keepPlayingHidden = keepPlaying;
        // The choice is stored before the game starts, so it is in place when the window is
        // hidden.
        engine::PlayerSettings::Of(g.world).Set(c);
        g.Start([] { Prefs::SetGuide(3); });
        g.world.input().SetWindowHidden(true);
        g.Run(0.5f);
        EXPECT_EQ(g.world.time().timeScale, keepPlaying ? 1.0f : 0.0f) << keepPlaying;
        g.world.input().SetWindowHidden(false);
        g.Run(0.5f);
        EXPECT_EQ(g.world.time().timeScale, 1.0f) << "shown again, it goes on";
    }
}

// The button is pressed straight after the start, with no frames run in between. The offer must
// keep its type 2, and the timer that would reset it must not be running, so the player can try
// again at once.
TEST(AdvertForGold, NoAdvertYetKeepsTheOfferOpenWithoutItsWait) {
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        Prefs::SetUserJB(GoldCount(0.0f, 0));
    });
    // The adverts are still loading this early in the run.
    g.hud().AdsBuyWeaponJB();
    EXPECT_EQ(g.hud().BuyWeaponAdsType, 2);
    EXPECT_FALSE(g.hud().IsInvoking("ResatAdsBuyWeapon"));
    EXPECT_EQ(engine::ui::CurrentToast(g.world), "No advert right now: the offer stays open");
}

}  // namespace
}  // namespace vantrel
