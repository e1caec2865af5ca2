// Board rules that need no pointer: start-up, restore and save, box drops, the hint, level end
// and the fire speed-up timer.
#include "BoardTest.h"

#include "engine/core/Log.h"
#include "game/data/GameAllData.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace vantrel::testing {
namespace {

// With nothing stored the guide is at step 0. The first firing position is already recorded as
// bought, and slot 2 gets the level 1 weapon that the tutorial plays with.
TEST(BoardStart, FreshInstallHoldsTheTutorialWithOneWeaponOnSlotTwo) {
    BoardWorld b;
    b.Build();
    b.Run(1.0f);
    EXPECT_EQ(Prefs::Guide(), 0);
    EXPECT_EQ(b.world.store().GetInt("BoxHaveMan11"), 1);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(b.WeaponOn(n), n == 2 ? 1 : 0) << "slot " << n;

    // The first soldier drops within 0.2 + 0.99 + 2 s and is then usable.
    b.Run(2.5f);
    EXPECT_TRUE(b.Position(11).isEquip);
    EXPECT_FALSE(b.Position(12).isEquip);

    // Step 0 holds every timer: no box ever drops.
    b.Run(40.0f);
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(b.BoxOn(n)) << "slot " << n;
}

// Tests that close a world and open another on the same database file, as a restart of the game
// does. The first world has to be destroyed, by leaving its block, before the second one opens the
// file.
class BoardStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // A random number in the name keeps test processes running side by side off each other's
        // file.
        file_ = std::filesystem::temp_directory_path() /
                ("vantrel_board_" + std::to_string(std::random_device{}()) + ".db");
    }
    void TearDown() override {
        // Matches by prefix because SQLite can leave companion files, such as a journal, whose
        // names start with the database's name.
        for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path()))
            if (entry.path().filename().string().starts_with(file_.filename().string()))
                std::filesystem::remove(entry.path());
    }
    std::unique_ptr<BoardWorld> Open() {
        engine::WorldOptions options;
        options.store = engine::OpenSqliteStore(file_);
        return std::make_unique<BoardWorld>(std::move(options));
    }
    std::filesystem::path file_;
};

TEST_F(BoardStore, RestartRestoresTheSavedBoard) {
    {
        auto b = Open();
        Prefs::SetGuide(3);
        Prefs::SetBoxWeaponLevel(3, 7);
        Prefs::SetBoxWeaponLevel(10, 30);
        // The position has to be stored as bought, or no soldier would land there to take the
        // weapon saved for it.
        Prefs::SetBoxHaveMan(12);
        Prefs::SetBoxWeaponLevel(12, 4);
        b->Build();
        b->Run(4.0f);
        EXPECT_EQ(b->WeaponOn(3), 7);
        EXPECT_EQ(b->WeaponOn(10), 30);
        EXPECT_EQ(b->WeaponOn(12), 4);
        EXPECT_EQ(b->WeaponOn(2), 0) << "only a new player gets the tutorial weapon";

        // A change on the board reaches the store in the frame it happens, long before the
        // first timed save at 5 s.
        b->Slot(3).DelectWeapon();
        b->Slot(6).CreateWeapon(2);
        b->Run(0.05f);
        EXPECT_EQ(b->world.store().GetInt("BoxWeaponLevel3"), 0);
        EXPECT_EQ(b->world.store().GetInt("BoxWeaponLevel6"), 2);
        // And the last change before a clean exit, with the exit's own save.
        b->Slot(10).DelectWeapon();
        // No frame runs after the removal, so this call is what writes the empty slot 10. Without
        // it the restart would bring back the level 30 weapon.
        b->ctl().UpdateBoxWeaponState();
    }
    auto again = Open();
    again->Build();
    again->Run(0.25f);
    EXPECT_EQ(again->WeaponOn(6), 0) << "the restore is spread over frames";
    again->Run(4.0f);
    EXPECT_EQ(again->WeaponOn(3), 0);
    EXPECT_EQ(again->WeaponOn(6), 2);
    EXPECT_EQ(again->WeaponOn(10), 0);
    EXPECT_EQ(again->WeaponOn(12), 4);
}

// Weapons the restore cannot build (the weapon table is broken) are not saved as empty
// slots: once the table is mended, the board is back as it was.
TEST_F(BoardStore, WeaponsThatCannotBeBuiltKeepTheirSavedLevels) {
    // Read before the source is replaced and declared outside the block, since the lambda below
    // refers to it.
    const std::string shipped = *GameAllData::ReadContentFile("config/ZuanShiGouMai");
    {
        auto b = Open();
        Prefs::SetGuide(3);
        Prefs::SetBoxWeaponLevel(4, 6);
        Prefs::SetBoxWeaponLevel(5, 9);
        Prefs::SetBoxHaveMan(12);
        Prefs::SetBoxWeaponLevel(12, 3);
        GameAllData::Instance().SetTextSource([&](const std::string& path) {
            // The first 200 characters of the table stand for a damaged file; every other path
            // still gets its real content.
            return path == "config/ZuanShiGouMai" ? std::optional(shipped.substr(0, 200))
                                                  : GameAllData::ReadContentFile(path);
        });
        // Holds back the log output that the broken table is expected to cause.
        engine::log::Capture quiet;
        b->Build();
        // Runs past the first timed save at 5 s, which would overwrite the levels if it took the
        // unbuilt weapons for empty slots.
        b->Run(8.0f);
        EXPECT_EQ(b->WeaponOn(4), 0);
        for (const auto& [key, level] :
             {std::pair{"BoxWeaponLevel4", 6}, {"BoxWeaponLevel5", 9}, {"BoxWeaponLevel12", 3}})
            EXPECT_EQ(b->world.store().GetInt(key), level) << key;
        b->ctl().UpdateBoxWeaponState();  // a clean exit
    }
    auto again = Open();
    again->Build();
    again->Run(4.0f);
    EXPECT_EQ(again->WeaponOn(4), 6);
    EXPECT_EQ(again->WeaponOn(5), 9);
    EXPECT_EQ(again->WeaponOn(12), 3);
}

TEST(BoardSave, LandingPositionKeepsItsStoredWeapon) {
    BoardWorld b;
    Prefs::SetGuide(3);
    b.Build();
    b.Run(6.0f);
    b.ctl().UnlockManBox(13);
    ASSERT_TRUE(b.Position(13).isCreate);
    // Stored while nothing stands on position 13 yet. A save that wrote what it sees there would
    // put 0 over the 5; the position is left out until its soldier has landed and taken the
    // weapon.
    Prefs::SetBoxWeaponLevel(13, 5);
    b.Run(1.1f);  // a save runs while the soldier is still in the air
    EXPECT_EQ(b.world.store().GetInt("BoxWeaponLevel13"), 5);
    b.Run(2.0f);
    EXPECT_EQ(b.world.store().GetInt("BoxHaveMan13"), 1);
    EXPECT_EQ(b.WeaponOn(13), 5);
}

TEST(BoardSave, APositionUnlockedAsTheLineRunsToTheNextSceneStillLands) {
    BoardWorld b;
    Prefs::SetGuide(3);
    b.Build();
    b.Run(6.0f);
    b.ctl().UnlockManBox(13);
    Prefs::SetBoxWeaponLevel(13, 5);
    b.Run(1.1f);  // dropping
    // The next scene comes in: every position stands its soldier back in place.
    for (const auto& p : b.ctl().playerPlatforms) p->RecoverAnimation();
    b.Run(3.0f);
    EXPECT_FALSE(b.Position(13).isCreate);
    EXPECT_TRUE(b.Position(13).isEquip) << "a bought position that never takes a weapon";
    EXPECT_EQ(b.WeaponOn(13), 5);
}

// Drop tests build the board without running it, so the times in each test count from the board's
// start.
class BoardDrops : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::SetGuide(3);
        b.Build();
    }
    BoardWorld b;
};

TEST_F(BoardDrops, FirstTimedBoxFifteenSecondsAfterStartOpensItselfSevenLater) {
    // Whole frames bring this to about 14.91 s and the next step to about 15.11 s, on either side
    // of the 15 s drop.
    b.Run(14.9f);
    EXPECT_FALSE(b.BoxOn(1));
    b.Run(0.2f);
    ASSERT_TRUE(b.BoxOn(1));
    EXPECT_EQ(b.Slot(1).boxLv, 1);
    EXPECT_FALSE(b.Slot(1).isEquip);
    EXPECT_FALSE(b.BoxOn(2));
    b.Run(7.0f);
    EXPECT_FALSE(b.BoxOn(1));
    EXPECT_EQ(b.WeaponOn(1), 1) << "level 1 rows drop weapon level 1";
}

// A drop that comes due at 15 s with no free slot is kept waiting, not lost, so it lands one frame
// after slot 7 is emptied.
TEST_F(BoardDrops, FullBoardKeepsTheTimerAndDropsTheMomentASlotFrees) {
    b.Run(1.0f);
    for (int n = 1; n <= 10; ++n) b.Slot(n).CreateWeapon(1);
    b.Run(30.0f);
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(b.BoxOn(n));
    b.Slot(7).DelectWeapon();
    b.Frame();
    EXPECT_TRUE(b.BoxOn(7));
}

TEST_F(BoardDrops, RedBoxForHighLevelsVanishesUnopened) {
    // The best weapon level selects the table row that decides what boxes contain, here row 6.
    Prefs::SetUserWeaponLevel(6);
    b.Run(1.0f);
    for (int n = 1; n <= 7; ++n) b.Slot(n).CreateWeapon(2);
    b.Run(58.9f);  // timed boxes took slots 8 and 9 at 15 s and 45 s
    const ZuanShiQiang& row6 = GameAllData::Instance().GetZuanShiQiangData().at(6);
    // Both timed boxes have opened by now, at about 15 + 7 = 22 s and 45 + 7 = 52 s, and left a
    // weapon of one of the row's two drop levels.
    for (int slot : {8, 9}) {
        EXPECT_TRUE(b.WeaponOn(slot) == row6.DiaoluoZuiDi || b.WeaponOn(slot) == row6.DiaoluoZuiGao)
            << slot;
    }
    EXPECT_FALSE(b.BoxOn(10));
    // Crosses 60 s, when the red box lands on slot 10, the last free one.
    b.Run(0.2f);
    ASSERT_TRUE(b.BoxOn(10));
    EXPECT_EQ(b.Slot(10).boxLv, 5);
    EXPECT_EQ(b.Slot(10).level, row6.JinBi);
    b.Slot(10).ReleaseBox();
    // Reaches about 79.8 s, just short of the 20 s a red box stays. The third timed box came due
    // at 75 s and has been waiting for a slot since then.
    b.Run(19.7f);
    EXPECT_EQ(b.Slot(10).boxLv, 5) << "a red box does not open by itself";
    EXPECT_EQ(b.WeaponOn(10), 0);
    b.Run(0.3f);
    // Gone without a weapon; the waiting timed box takes the slot at once.
    EXPECT_EQ(b.WeaponOn(10), 0);
    EXPECT_EQ(b.Slot(10).boxLv, 1);
}

TEST_F(BoardDrops, QueuedBoxesLandOnePerFrame) {
    b.Run(1.0f);
    for (int n = 1; n <= 7; ++n) b.Slot(n).CreateWeapon(1);
    // Leaves slots 5, 8, 9 and 10 free. The queue fills them from the lowest number up, and three
    // boxes leave slot 10 empty.
    b.Slot(5).DelectWeapon();
    for (int i = 0; i < 3; ++i) b.ctl().CreateBoxCount(9, 6);
    b.Frame();
    EXPECT_TRUE(b.BoxOn(5));
    EXPECT_FALSE(b.BoxOn(8));
    b.Frame();
    EXPECT_TRUE(b.BoxOn(8));
    EXPECT_FALSE(b.BoxOn(9));
    b.Frame();
    EXPECT_TRUE(b.BoxOn(9));
    EXPECT_TRUE(b.ctl().OldBox.empty());
    for (int n : {5, 8, 9}) {
        EXPECT_EQ(b.Slot(n).boxLv, 6);
        EXPECT_EQ(b.Slot(n).level, 9);
    }
    EXPECT_FALSE(b.BoxOn(10));
}

TEST_F(BoardDrops, CreateBoxTakesTheFirstFreeMergeSlotOrNothing) {
    // Long enough for the soldier on position 11 to land, so that there really is a free firing
    // position to be passed over.
    b.Run(4.0f);
    b.Slot(1).CreateWeapon(1);
    EXPECT_TRUE(b.ctl().HaveWeaponPos());
    b.ctl().CreateBox(3, 2);
    EXPECT_TRUE(b.BoxOn(2));
    for (int n = 3; n <= 10; ++n) b.Slot(n).CreateWeapon(1);
    EXPECT_FALSE(b.ctl().HaveWeaponPos()) << "a free firing position does not count";
    b.ctl().CreateBox(3, 2);
    for (int n : BoardWorld::Layout().FiringNumbers()) EXPECT_FALSE(b.BoxOn(n));
}

// Which two slots the merge hint lights, given the weapons on the board.
struct HintCase {
    const char* name;
    std::vector<std::pair<int, int>> weapons;  // slot, level
    std::vector<int> lit;
};

class BoardHint : public ::testing::TestWithParam<HintCase> {};

// VerifyCombine is called directly, so the result does not depend on when the board would give the
// hint by itself. A lit slot is recognised by its pending CancelCompound call, the one that ends
// the hint.
TEST_P(BoardHint, LightsTheFirstEqualPairInVisitOrder) {
    BoardWorld b;
    Prefs::SetGuide(3);
    // Every position is bought, so each can hold a weapon and a pair is left out by the hint's own
    // rule, not for lack of a soldier.
    for (int n : BoardWorld::Layout().FiringNumbers()) Prefs::SetBoxHaveMan(n);
    b.Build();
    b.Run(4.0f);
    for (auto [slot, lv] : GetParam().weapons) b.Slot(slot).CreateWeapon(lv);
    b.ctl().VerifyCombine();
    for (int n = 1; n <= BoardWorld::Layout().Slots(); ++n) {
        const bool lit =
            std::find(GetParam().lit.begin(), GetParam().lit.end(), n) != GetParam().lit.end();
        EXPECT_EQ(b.Slot(n).IsInvoking("CancelCompound"), lit) << "slot " << n;
    }
}

// Positions 16 and 17 take no part, even with equal weapons. In the last case slot 10 is visited
// first, with level 4, and its partner is slot 2, met before slot 1. The level 6 pair on 8 and 3
// loses although both of its slots come before slot 2, because the level met first decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardHint,
    ::testing::Values(
        HintCase{"OnlyBoughtPositionsPair", {{16, 3}, {17, 3}, {4, 1}}, {}},
        HintCase{"BoughtPositionsSkipped", {{16, 3}, {17, 3}, {4, 3}, {9, 3}}, {4, 9}},
        HintCase{"PositionsBeforeSlots", {{12, 2}, {14, 2}, {1, 5}, {2, 5}}, {12, 14}},
        HintCase{"FirstMetLevelWins", {{10, 4}, {8, 6}, {3, 6}, {1, 4}, {2, 4}}, {10, 2}}),
    [](const auto& param) { return std::string(param.param.name); });

// Level end by kind: what is stored and which delayed step follows.
struct OverCase {
    int level;
    // 0 is a win and 1 a loss.
    int type;
    int storedLevel;
    const char* scene;  // loaded after the transition, or "" for none
};

class BoardLevelEnd : public ::testing::TestWithParam<OverCase> {};

TEST_P(BoardLevelEnd, StoresTheNextLevelAndMovesOn) {
    const OverCase& c = GetParam();
    BoardWorld b;
    // The scenes hold just a camera, because the board is carried over the load and must not be
    // built twice.
    for (const char* name : {"0", "1", "2"})
        b.world.RegisterScene(name, [](engine::World& w) { content::BuildCamera(w); });
    Prefs::SetGuide(3);
    Prefs::SetUserLevel(c.level);
    b.Build();
    b.Run(4.0f);
    b.ctl().GameStart();
    b.ctl().GameOver(c.type);
    // Counted again, a win on level 3 would store 5 instead of 4.
    b.ctl().GameOver(c.type);  // a level ends once
    EXPECT_EQ(b.ctl().gameState, GameState::Over);
    EXPECT_EQ(Prefs::UserLevel(), c.storedLevel);
    b.Run(4.2f);
    EXPECT_EQ(b.world.ActiveScene(), c.scene);
    ASSERT_TRUE(CombineController::instance) << "the board survives the load";
    EXPECT_EQ(b.ctl().playerPlatforms.size(),
              static_cast<size_t>(BoardWorld::Layout().FiringPositions()));
}

// Levels come in blocks of five. A win stores the next level and loads a scene when that level
// opens a new block (5 to 6, 15 to 16), while a win inside a block loads none. A loss goes back to
// the first level of its block (10 to 6, 2 to 1) and loads a scene each time. Three scenes take
// turns, so level 16 is on "0" again.
INSTANTIATE_TEST_SUITE_P(Cases, BoardLevelEnd,
                         ::testing::Values(OverCase{3, 0, 4, ""}, OverCase{10, 1, 6, "1"},
                                           OverCase{5, 1, 1, "0"}, OverCase{2, 1, 1, "0"},
                                           OverCase{15, 0, 16, "0"}, OverCase{5, 0, 6, "1"}));

TEST(BoardSpeedUp, TwoBoughtTenSecondsApartLeave350Seconds) {
    BoardWorld b;
    Prefs::SetGuide(3);
    b.Build();
    b.Run(4.0f);
    b.ctl().FireSpeedUp();
    b.Run(10.0f);
    b.ctl().FireSpeedUp();
    EXPECT_EQ(b.ctl().fireTimeGrade, 2);
    // Each purchase adds 180 s to what is left: 180 - 10 + 180 = 350. The tolerance covers the
    // rounding of many small steps.
    EXPECT_NEAR(b.ctl().fireTimeCount, 350.0f, 0.05f);
    b.Run(350.2f);
    EXPECT_EQ(b.ctl().fireTimeGrade, 0) << "the period ends when the time runs out";
    EXPECT_EQ(b.ctl().fireTimeCount, 0.0f);
}

TEST(BoardSpeedUp, EffectOnlyOnPositionsHoldingWeaponsUntilTheCountdownEnds) {
    BoardWorld b;
    Prefs::SetGuide(3);
    // Position 11 comes with the board and 13 is bought here; the other positions stay without a
    // soldier or a weapon.
    Prefs::SetBoxHaveMan(13);
    b.Build();
    b.Run(4.0f);
    b.Slot(11).CreateWeapon(2);
    b.Slot(13).CreateWeapon(3);
    b.ctl().FireSpeedUp();
    for (int n : BoardWorld::Layout().FiringNumbers())
        EXPECT_EQ(static_cast<bool>(b.Position(n).fireUp), n == 11 || n == 13) << n;
    b.ctl().FireSpeedUpOver();
    b.Frame();
    EXPECT_EQ(b.ctl().fireTimeGrade, 0);
    EXPECT_FALSE(b.Position(11).fireUp);
}

}  // namespace
}  // namespace vantrel::testing

namespace vantrel::testing {
namespace {

// The pointer tests aim at slot centres, so these distances are what lets a press pick one slot
// and not its neighbour. Screen y grows upwards here.
TEST(BoardLayout, EverySlotOnScreenApartAndTheFiringLineInFront) {
    BoardWorld b;
    b.Build();
    b.Frame();
    const glm::vec2 screen = b.world.screenSize();
    for (int n = 1; n <= BoardWorld::Layout().Slots(); ++n) {
        const glm::vec2 p = b.ScreenOf(n);
        EXPECT_GT(p.x, 40.0f) << n;
        EXPECT_LT(p.x, screen.x - 40.0f) << n;
        EXPECT_GT(p.y, 40.0f) << n;
        EXPECT_LT(p.y, screen.y * 0.5f) << "the board sits in the lower half: " << n;
        for (int m = 1; m < n; ++m)
            EXPECT_GT(glm::length(p - b.ScreenOf(m)), 60.0f) << n << " and " << m;
    }
    // Slots 1 to 5 are the front row and 6 to 10 stand behind them, each five numbers after its
    // partner.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_GT(b.ScreenOf(n).y, b.ScreenOf(n + 5).y) << "front row above the back row";
        EXPECT_GT(b.ScreenOf(11).y, b.ScreenOf(n).y) << "firing line in front";
    }
}

TEST(BoardLevelEnd, BossWinRunsTheLineForwardAndTheReloadPutsItBack) {
    BoardWorld b;
    b.world.RegisterScene("1", [](engine::World& w) { content::BuildCamera(w); });
    Prefs::SetGuide(3);
    // Level 5 closes its block, so this win leads to a scene load; a win on level 3 would not.
    Prefs::SetUserLevel(5);
    b.Build();
    b.Run(4.0f);
    const float camZ = engine::Camera::Main(b.world)->transform().position().z;
    b.ctl().GameOver(0);
    b.Run(2.0f);
    const float lineZ = b.Position(17).transform().position().z;
    EXPECT_GT(lineZ, 5.0f);
    // The line starts at z = 0.6, so lineZ - 0.6 is how far it ran, and the camera must have moved
    // equally far from its own start.
    EXPECT_NEAR(engine::Camera::Main(b.world)->transform().position().z - camZ, lineZ - 0.6f, 0.2f)
        << "the camera follows the line";
    b.Run(2.2f);
    EXPECT_EQ(b.world.ActiveScene(), "1");
    // The board outlives the load, so the run is not undone by rebuilding; the positions have to
    // be set back to 0.6.
    EXPECT_NEAR(b.Position(17).transform().position().z, 0.6f, 1e-3f);
    EXPECT_TRUE(b.Position(11).isEquip);
}

}  // namespace
}  // namespace vantrel::testing
