// The glow under a dragged weapon tells, before the release, what the release will do.
#include "BoardTest.h"

#include "game/board/DropHighlight.h"

#include <cctype>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

// One hover and its release. `shown` and `levelOnTargetAfter` sit in the same case so that the
// glow and the actual drop cannot drift apart unnoticed.
struct HoverCase {
    const char* name;
    int guide;
    std::vector<std::pair<int, int>> weapons;  // slot, level
    std::vector<int> boxes;
    int from, to;
    DropTake shown;
    int levelOnTargetAfter;  // what the release leaves on `to`
};

class DropGlow : public ::testing::TestWithParam<HoverCase> {};

TEST_P(DropGlow, ShowsWhatTheReleaseDoes) {
    const HoverCase& c = GetParam();
    BoardWorld b;
    Prefs::SetGuide(c.guide);
    b.Build();
    b.Run(4.0f);
    for (auto [slot, lv] : c.weapons) b.Slot(slot).CreateWeapon(lv);
    for (int slot : c.boxes) b.Slot(slot).CreateBox(1, 2);
    auto* glow = b.ctl().gameObject().GetComponent<DropHighlight>();
    ASSERT_NE(glow, nullptr);
    engine::GameObject* marker = glow->marker.Get();
    ASSERT_NE(marker, nullptr);

    // The button stays down through both frames, so the glow is judged while the weapon is still
    // held over the target.
    b.world.input().QueuePress(b.ScreenOf(c.from));
    b.Frame();
    b.world.input().QueueMove(b.ScreenOf(c.to));
    b.Frame();
    EXPECT_EQ(glow->shown(), c.shown);
    EXPECT_EQ(marker->activeSelf(), c.shown != DropTake::None);
    if (c.shown != DropTake::None) {
        // Height is not compared, just the place on the board.
        const glm::vec3 at = b.Slot(c.to).transform().position();
        EXPECT_NEAR(marker->transform().position().x, at.x, 1e-3f);
        EXPECT_NEAR(marker->transform().position().z, at.z, 1e-3f);
    }
    b.world.input().QueueRelease(b.ScreenOf(c.to));
    b.Frame();
    EXPECT_EQ(b.WeaponOn(c.to), c.levelOnTargetAfter);
    EXPECT_FALSE(marker->activeSelf()) << "the glow goes with the drag";
}

// After a swap the target holds the dragged level 4, not its former 6. Where the glow stays off,
// the target keeps what it had: 30 for the top-level pair, 0 for a box or an empty slot. Slot 4 in
// the last case is free and would take a move after the tutorial, but step 1 accepts slot 3 alone.
INSTANTIATE_TEST_SUITE_P(
    Board, DropGlow,
    ::testing::Values(
        HoverCase{"merge", 3, {{1, 4}, {2, 4}}, {}, 1, 2, DropTake::Merge, 5},
        HoverCase{"move", 3, {{1, 4}}, {}, 1, 7, DropTake::Move, 4},
        HoverCase{"swap", 3, {{1, 4}, {2, 6}}, {}, 1, 2, DropTake::Swap, 4},
        HoverCase{"onto a firing position", 3, {{1, 4}}, {}, 1, 12, DropTake::None, 0},
        HoverCase{"onto a box", 3, {{1, 4}}, {2}, 1, 2, DropTake::None, 0},
        HoverCase{"top level", 3, {{1, 30}, {2, 30}}, {}, 1, 2, DropTake::None, 30},
        HoverCase{"tutorial, the one target", 1, {{2, 1}, {3, 1}}, {}, 2, 3, DropTake::Merge, 2},
        HoverCase{"tutorial, another slot", 1, {{2, 1}, {3, 1}}, {}, 2, 4, DropTake::None, 0}),
    [](const auto& param) {
        std::string n = param.param.name;
        // Test names may hold just letters, digits and underscores, so "onto a box" becomes
        // "onto_a_box". The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace vantrel::testing
