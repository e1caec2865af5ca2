// The tutorial as a stranger meets it: a player who reads only the line of text and does only
// what the hand shows finishes it and gets a fight.
#include "GameFixture.h"

#include "engine/core/Input.h"
#include "game/board/PlayerPlatform.h"
#include "game/monsters/MonsterManager.h"
#include "game/ui/GuideOverlay.h"

#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

// Plays the tutorial from a fresh install using just what the overlay tells a player: its text,
// the hand's start and end, and whether the hand taps or drags. Overlay finds it by searching the
// root objects. The test waits for a text, performs the gesture as pointer input and repeats until
// the saved guide step is 3, then waits for a live monster.
GuideOverlay* Overlay(engine::World& world) {
    for (engine::GameObject* root : world.RootObjects())
        if (auto* g = root->GetComponentInChildren<GuideOverlay>()) return g;
    return nullptr;
}

TEST(Tutorial, AStrangerWhoFollowsTheTextAndTheHandFinishesIt) {
    GameWorld g;
    g.Start();  // a fresh install
    ASSERT_EQ(Prefs::Guide(), 0);
    GuideOverlay* guide = Overlay(g.world);
    ASSERT_NE(guide, nullptr);
    engine::Input& input = g.world.input();

    std::vector<std::string> read;
    // The cap of twelve actions turns a tutorial that stops advancing into a failure and not an
    // endless loop.
    for (int action = 0; action < 12 && Prefs::Guide() < 3; ++action) {
        for (int i = 0; i < 45 * 5 && guide->Text().empty(); ++i) g.world.Step(kFrame);
        ASSERT_FALSE(guide->Text().empty()) << "nothing to follow at step " << Prefs::Guide();
        // A text that stays up over several actions is noted once, so the list holds changes of
        // text.
        if (read.empty() || read.back() != guide->Text()) read.push_back(guide->Text());
        const glm::vec2 from = guide->HandFrom(), to = guide->HandTo();
        input.QueuePress(from);
        g.world.Step(kFrame);
        if (!guide->HandTaps()) {
            // A drag passes through the midpoint, one frame per move, so the game sees the pointer
            // travel.
            input.QueueMove((from + to) * 0.5f);
            g.world.Step(kFrame);
            input.QueueMove(to);
            g.world.Step(kFrame);
        }
        input.QueueRelease(to);
        g.world.Step(kFrame);
        g.Run(0.5f);
    }
    EXPECT_EQ(Prefs::Guide(), 3);
    EXPECT_EQ(read, (std::vector<std::string>{GuideOverlay::StepText(0), GuideOverlay::StepText(1),
                                              GuideOverlay::kTakeText, GuideOverlay::StepText(2)}));
    EXPECT_EQ(g.board().playerPlatforms[0]->level, 2) << "the merged gun is on the first soldier";
    g.Run(1.0f);
    EXPECT_TRUE(guide->Text().empty()) << "the overlay is gone once the tutorial is done";

    int monsters = 0;
    // At most 675 steps, fifteen seconds at 45 frames a second.
    for (int i = 0; i < 45 * 15 && monsters == 0; ++i) {
        g.world.Step(kFrame);
        if (MonsterManager* m = MonsterManager::Existing())
            m->ForEachLive([&](MonsterBase&) { ++monsters; });
    }
    EXPECT_GT(monsters, 0) << "the fight starts after the tutorial";
}

}  // namespace
}  // namespace vantrel::testing
