// Pointer play on the board through the engine's input, rays and the board's content.
#include "BoardTest.h"

#include "game/combat/FireSystem.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"

#include <any>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

// Starting state for pointer tests: guide 3 lifts the tutorial's limits on drags, the merge slots
// are empty, and position 11 is the one firing position ready for a weapon. Set-up uses 4 s and
// the first timed box drops at 15 s, so a test has about 11 s before an unasked box can land on
// slot 1.
class BoardPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::SetGuide(3);
        b.Build();
        b.Run(4.0f);  // restore done, the first soldier has landed
        ASSERT_TRUE(b.Position(11).isEquip);
    }
    BoardWorld b;
};

TEST_F(BoardPlay, TapOpensABoxIntoItsWeapon) {
    // The first argument is the weapon level inside, the second the kind of box. The controller
    // picks the first free merge slot, which is slot 1 on this empty board.
    b.ctl().CreateBox(4, 2);
    ASSERT_TRUE(b.BoxOn(1));
    b.Tap(1);
    EXPECT_FALSE(b.BoxOn(1));
    EXPECT_EQ(b.WeaponOn(1), 4);
    EXPECT_TRUE(b.Slot(1).isEquip);
}

TEST_F(BoardPlay, DraggedWeaponFollowsThePointerAboveTheBoard) {
    b.Slot(1).CreateWeapon(2);
    // Press and move go into separate frames, so the pick-up is complete before the pointer leaves
    // slot 1.
    b.world.input().QueuePress(b.ScreenOf(1));
    b.Frame();
    b.world.input().QueueMove(b.ScreenOf(8));
    b.Frame();
    engine::GameObject* model = b.Slot(1).weapons.Get();
    ASSERT_NE(model, nullptr);
    const glm::vec3 over = b.Slot(8).transform().position();
    EXPECT_NEAR(model->transform().position().x, over.x + 0.1f, 0.4f);
    EXPECT_NEAR(model->transform().position().z, over.z + 0.1f, 0.4f);
    EXPECT_NEAR(model->transform().localScale().x, 1.2f, 1e-4f);
    EXPECT_TRUE(b.Slot(1).isHave) << "the weapon counts for its slot while dragged";
    b.world.input().QueueRelease(b.ScreenOf(8));
    b.Frame();
    EXPECT_EQ(b.WeaponOn(8), 2);
    EXPECT_EQ(b.WeaponOn(1), 0);
}

// One drag from `from` to `to` (0: a point off the board) and the board afterwards.
struct DropCase {
    const char* name;
    std::vector<std::pair<int, int>> weapons;  // slot, level before
    std::vector<int> boxes;
    int from, to;
    std::vector<std::pair<int, int>> after;  // slot, level; every other slot empty
};

class BoardDrop : public BoardPlay, public ::testing::WithParamInterface<DropCase> {};

// Weapons and boxes are put straight onto their slots, so the single drag is the one pointer
// action whose result is checked. The loop then covers the firing positions as well as the merge
// slots, so a weapon duplicated or left behind anywhere fails the case.
TEST_P(BoardDrop, ResolvesTheDrop) {
    const DropCase& c = GetParam();
    for (auto [slot, lv] : c.weapons) b.Slot(slot).CreateWeapon(lv);
    for (int slot : c.boxes) b.Slot(slot).CreateBox(1, 2);
    if (c.to == 0)
        b.DragTo(b.ScreenOf(c.from), {360.0f, 1260.0f});
    else
        b.Drag(c.from, c.to);
    for (int n = 1; n <= BoardWorld::Layout().Slots(); ++n) {
        int expected = 0;
        for (auto [slot, lv] : c.after)
            if (slot == n) expected = lv;
        // An assertion that stops the test, because the lines below dereference the model that a
        // non-zero level promises.
        ASSERT_EQ(b.WeaponOn(n), expected) << "slot " << n;
        if (expected == 0) continue;
        const engine::Transform& model = b.Slot(n).weapons.Get()->transform();
        // A dragged model is scaled to 1.2 and must be back at 1.0 once dropped. It must also hang
        // under the slot that now holds it, which after a swap means both models have changed
        // parents.
        EXPECT_NEAR(model.localScale().x, 1.0f, 1e-4f) << "slot " << n;
        EXPECT_TRUE(model.IsChildOf(b.Slot(n).gameObject())) << "slot " << n;
    }
    EXPECT_FALSE(b.ctl().selectTransform);
}

// Equal levels merge into the next one (3 and 3 give 4), unequal levels trade places, and a free
// slot takes the weapon. Level 30 is the top, so two of them stay where they are. Position 12 has
// no soldier in this fixture and sends the weapon back, while position 11 behaves like a merge
// slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardDrop,
    ::testing::Values(
        DropCase{"EqualLevelsMerge", {{1, 3}, {2, 3}}, {}, 1, 2, {{2, 4}}},
        DropCase{"DifferentLevelsSwap", {{1, 3}, {2, 5}}, {}, 1, 2, {{1, 5}, {2, 3}}},
        DropCase{"LevelThirtyPairStays", {{1, 30}, {2, 30}}, {}, 1, 2, {{1, 30}, {2, 30}}},
        DropCase{"OntoItselfReturns", {{1, 3}}, {}, 1, 1, {{1, 3}}},
        DropCase{"OntoABoxReturns", {{1, 3}}, {2}, 1, 2, {{1, 3}}},
        DropCase{"OffTheBoardReturns", {{1, 3}}, {}, 1, 0, {{1, 3}}},
        DropCase{"OntoAFreeSlotMoves", {{1, 3}}, {}, 1, 7, {{7, 3}}},
        DropCase{"OntoALockedPositionReturns", {{1, 3}}, {}, 1, 12, {{1, 3}}},
        DropCase{"OntoTheFirstPositionMoves", {{1, 3}}, {}, 1, 11, {{11, 3}}},
        DropCase{"PositionBackToASlot", {{11, 6}}, {}, 11, 4, {{4, 6}}},
        DropCase{"MergeOnAPosition", {{3, 2}, {11, 2}}, {}, 3, 11, {{11, 3}}},
        DropCase{"SwapWithAPosition", {{3, 2}, {11, 5}}, {}, 3, 11, {{3, 5}, {11, 2}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoardPlay, SoldierFiresAfterItsJumpAndStopsWhenTheWeaponLeaves) {
    const FireSystem* fire = b.Position(11).playerWeapon->fireSystem.Get();
    ASSERT_NE(fire, nullptr);
    b.Slot(1).CreateWeapon(5);
    b.Drag(1, 11);
    ASSERT_EQ(b.WeaponOn(11), 5);
    EXPECT_FALSE(fire->onFrie) << "the jump comes first";
    // Longer than the jump, which has to end before the soldier opens fire.
    b.Run(0.6f);
    EXPECT_TRUE(fire->onFrie);
    // Ids start at 1000 and rise by 50 per level: 1000 + 50 * (5 - 1) = 1200.
    EXPECT_EQ(fire->weaponId, 1200) << "the weapon table's id of level 5";
    const glm::vec3 muzzle =
        b.Slot(11).weapons->transform().GetChild(0)->Find("Wq_qk")->transform().position();
    EXPECT_LT(glm::length(fire->muzzle->transform().position() - muzzle), 1e-3f);

    b.Drag(11, 6);
    EXPECT_EQ(b.WeaponOn(6), 5);
    b.Run(0.6f);
    EXPECT_FALSE(fire->onFrie);
}

TEST_F(BoardPlay, MergeAboveTheBestLevelRaisesItOneStep) {
    b.Slot(1).CreateWeapon(4);
    b.Slot(2).CreateWeapon(4);
    b.Drag(1, 2);
    EXPECT_EQ(b.WeaponOn(2), 5);
    // The merge made level 5, yet the stored best level ends at 2: it climbs by one per merge
    // instead of jumping to the level reached.
    EXPECT_EQ(Prefs::UserWeaponLevel(), 2);

    Prefs::SetUserWeaponLevel(9);
    b.Slot(5).CreateWeapon(5);
    b.Drag(5, 2);
    EXPECT_EQ(b.WeaponOn(2), 6);
    EXPECT_EQ(Prefs::UserWeaponLevel(), 9) << "a merge below the best level changes nothing";
}

struct SpawnRecorder {
    std::vector<bool> calls;
    // The pointer form of any_cast gives null for another payload type, so such an event is
    // skipped instead of throwing.
    void On(const std::string&, const std::any& data) {
        if (const bool* on = std::any_cast<bool>(&data)) calls.push_back(*on);
    }
};

TEST(BoardTutorial, StepsFromFirstHintToTheFirstFiringPosition) {
    SpawnRecorder spawn;
    BoardWorld b;
    // Registered before Build, because start-up itself sends the event that holds the monsters
    // back.
    EventManager::Instance().AddListener(EventConfig::SetSpawnMonster,
                                         MakeEventHandler(&spawn, &SpawnRecorder::On));
    b.Build();
    b.Run(4.0f);
    EXPECT_EQ(spawn.calls, std::vector<bool>{false}) << "no monsters during the tutorial";
    ASSERT_EQ(b.WeaponOn(2), 1);

    // Step 0 takes no input.
    b.Drag(2, 5);
    EXPECT_EQ(b.WeaponOn(2), 1);

    // The HUD hint moves to step 1 and puts a second weapon on slot 3.
    Prefs::SetGuide(1);
    // Level 1, like the weapon on slot 2, so that the drag from 2 to 3 is a merge.
    b.Slot(3).CreateWeapon(1);
    b.Frame();
    EXPECT_TRUE(b.ctl().gameObject().Find("guide1")->activeSelf());
    b.Drag(2, 5);
    EXPECT_EQ(b.WeaponOn(2), 1) << "step 1 only accepts slot 3";
    EXPECT_EQ(b.WeaponOn(5), 0);
    b.Drag(2, 3);
    EXPECT_EQ(b.WeaponOn(3), 2);
    EXPECT_EQ(b.WeaponOn(2), 0);
    EXPECT_EQ(Prefs::Guide(), 2);
    EXPECT_FALSE(b.ctl().gameObject().Find("guide1")->activeSelf());
    // The next hint appears in the controller's following update, not in the frame of the drop.
    b.Frame();
    EXPECT_TRUE(b.ctl().gameObject().Find("guide2")->activeSelf());

    b.Drag(3, 6);
    EXPECT_EQ(b.WeaponOn(3), 2) << "step 2 only accepts position 11";
    b.Drag(3, 11);
    EXPECT_EQ(b.WeaponOn(11), 2);
    EXPECT_EQ(Prefs::Guide(), 3);
    EXPECT_EQ(b.world.store().GetInt("guide"), 3);
    EXPECT_FALSE(b.ctl().gameObject().Find("guide2")->activeSelf());
    EXPECT_EQ(spawn.calls, (std::vector<bool>{false, true}));
    // The handler points at the local recorder, so it has to go before `spawn` leaves scope.
    EventManager::Instance().RemoveListener(EventConfig::SetSpawnMonster,
                                            MakeEventHandler(&spawn, &SpawnRecorder::On));
}

}  // namespace
}  // namespace vantrel::testing
