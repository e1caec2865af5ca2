// A copy of a board in play carries its wiring and tuning, not its play: a run-time field
// carried by the copy (a selection, a queued box, a weapon on a slot) would show here.
#include "BoardTest.h"

namespace vantrel::testing {
namespace {

TEST(BoardCopy, ACopyOfABoardInPlayIsWiredToItsOwnSlotsAndStartsAfresh) {
    BoardWorld b;
    Prefs::SetGuide(3);
    b.Build();
    b.Run(4.0f);  // restored, the first soldier has landed
    CombineController& ctl = b.ctl();
    ctl.GameStart();
    b.Slot(1).CreateWeapon(3);
    b.Slot(2).CreateBox(2, 2);
    ctl.CreateBoxCount(5, 2);
    b.world.input().QueuePress(b.ScreenOf(1));
    b.Frame();  // weapon 3 picked up and held
    ASSERT_TRUE(ctl.selectTransform);
    ASSERT_EQ(ctl.gameState, GameState::Run);

    // The copy takes over as the controller instance when it wakes: `ctl` stays the original.
    engine::GameObject* copy = b.world.Instantiate(ctl.gameObject());
    const CombineController& c = *copy->GetComponent<CombineController>();

    // Wiring: the copy's own slots, the same templates.
    ASSERT_EQ(c.weaponsPlatforms.size(), ctl.weaponsPlatforms.size());
    ASSERT_EQ(c.playerPlatforms.size(), ctl.playerPlatforms.size());
    for (const auto& slot : c.weaponsPlatforms) {
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->gameObject().transform().root(), copy);
    }
    for (const auto& position : c.playerPlatforms) {
        ASSERT_TRUE(position);
        EXPECT_EQ(position->gameObject().transform().root(), copy);
    }
    EXPECT_EQ(c.box, ctl.box);
    EXPECT_EQ(c.players, ctl.players);
    EXPECT_NE(c.actionRun, ctl.actionRun);

    // Play: the controller's defaults.
    const CombineControllerState fresh;
    EXPECT_EQ(c.gameState, fresh.gameState);
    EXPECT_FALSE(c.selectTransform);
    EXPECT_TRUE(c.OldBox.empty());
    EXPECT_EQ(c.boxTime, fresh.boxTime);
    EXPECT_EQ(c.zuanShiQiang, nullptr);

    // A slot keeps its number and kind; what stood on it stays behind.
    const WeaponsPlatform& slot1 = *c.weaponsPlatforms[0].Get();
    const WeaponsPlatform& slot2 = *c.weaponsPlatforms[1].Get();
    const WeaponsPlatform& original1 = *ctl.weaponsPlatforms[0].Get();
    EXPECT_EQ(slot1.nameId, original1.nameId);
    EXPECT_FALSE(slot1.isHave);
    EXPECT_FALSE(slot1.weapons);
    EXPECT_FALSE(slot2.box);
    EXPECT_TRUE(original1.HoldsWeapon());
    EXPECT_TRUE(ctl.weaponsPlatforms[1]->box);
}

}  // namespace
}  // namespace vantrel::testing
