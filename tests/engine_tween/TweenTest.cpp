/*
 * Starts tweens on objects in a World, advances it by hand with Step and compares transforms,
 * callback counts and the number of active tweens with values worked out from the curves. No real
 * time passes, so elapsed time is the sum of the steps a test has made so far. Many tests step by
 * 0.25, which a float holds exactly, so that checks fall right on the boundaries between items.
 * Positions along the way are compared with a tolerance, while end positions are mostly compared
 * exactly, because a finished tween must land on its end value.
 */
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

// Within a family the In and Out midpoints mirror each other and add up to 1: InQuad gives 0.5 *
// 0.5 = 0.25 and OutQuad 1 - 0.25 = 0.75. The InOut curves cross at 0.5. Back and Elastic leave
// the 0 to 1 range on purpose, as in InBack's -0.087698.
struct EaseCase {
    Ease ease;
    float mid;  // value at t = 0.5
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndsAreExactAndMidpointMatchesTheCurve) {
    const EaseCase c = GetParam();
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << EaseName(c.ease);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-4f) << EaseName(c.ease);
    // Out of range progress clamps instead of running the curve past its ends.
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.5f), 1.0f) << EaseName(c.ease);
}

// The list is written out by hand, so a new Ease is tested only once it has a row here. EaseName
// supplies the test name and must therefore be unique for each row.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.292893f},
                      EaseCase{Ease::OutSine, 0.707107f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                      EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                      EaseCase{Ease::InOutQuart, 0.5f}, EaseCase{Ease::InBack, -0.087698f},
                      EaseCase{Ease::OutBack, 1.087698f}, EaseCase{Ease::InOutBack, 0.5f},
                      EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
                      EaseCase{Ease::InOutElastic, 0.5f}, EaseCase{Ease::InBounce, 0.234375f},
                      EaseCase{Ease::OutBounce, 0.765625f}, EaseCase{Ease::InOutBounce, 0.5f}),
    [](const auto& p) { return std::string(EaseName(p.param.ease)); });

// The world outlives the locals of a test body, and many callbacks capture those locals by
// reference, so the world must not be stepped once the body has returned.
class TweenTest : public ::testing::Test {
  protected:
    GameObject* Make(const char* name = "o") { return world.CreateObject(name); }
    // Makes whole steps of dt until the time is reached: Run(0.5f, 0.25f) makes two. The 1e-4
    // margin keeps rounding in the summed t from adding one step too many.
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) world.Step(dt);
    }
    World world;
    std::vector<std::string> events;
};

TEST_F(TweenTest, MoveWithDefaultEaseReachesItsEndAtTheDurationAndCompletesOnce) {
    GameObject* o = Make();
    int done = 0;
    Tween t = Move(o->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    world.Step(0.25f);
    world.Step(0.25f);
    // 1 - (1 - 0.5)^2 = 0.75 of the way to 10.
    EXPECT_NEAR(o->transform().position().x, 7.5f, 1e-4f);  // out-quad at half time
    EXPECT_TRUE(t.IsActive());
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_EQ(o->transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
    // Steps on past the end to show that the completion callback does not fire again.
    Run(1.0f);
    EXPECT_EQ(done, 1);
    t.Kill(true);  // a handle of an ended tween is harmless
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    GameObject* o = Make();
    LocalMove(o->transform(), {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    world.Step(0.25f);
    // Moves the object during the delay. A tween that already wrote positions while waiting would
    // undo this.
    o->transform().SetLocalPosition({4, 0, 0});
    world.Step(0.25f);  // delay over: starts from 4
    world.Step(0.25f);
    world.Step(0.25f);
    // Half of the linear second has passed since the delay: 4 + (10 - 4) * 0.5 = 7. A start value
    // taken at creation would give 5.
    EXPECT_NEAR(o->transform().localPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenTest, SequenceRunsItemsInOrderWithInsertAndJoinTiming) {
    GameObject* o = Make();
    Transform& tr = o->transform();
    float inserted = 0.0f;
    // Timeline in seconds: first move 0 to 1, callback at 1, second move 1 to 2, the joined scale
    // 1 to 1.5 beside it, and the inserted value 0.5 to 0.75.
    Sequence s = MakeSequence();
    s.Append(LocalMove(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
         events.push_back("move1");
     }))
        .AppendCallback([&] { events.push_back("callback"); })
        .Append(LocalMove(tr, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            events.push_back("move2");
        }))
        .Join(Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            events.push_back("scale");
        }))
        .Insert(0.5f, To([&] { return inserted; }, [&](float v) { inserted = v; }, 1.0f, 0.25f)
                          .SetEase(Ease::Linear))
        .OnComplete([&] { events.push_back("sequence"); });
    // The two appended moves make up the length. The joined and inserted items end earlier and do
    // not extend it.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

    Run(0.5f, 0.25f);
    EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(inserted, 0.0f);  // inserted at 0.5 s: starts now
    Run(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(inserted, 1.0f);
    Run(0.5f, 0.25f);  // t = 1.25: second move starts from where the first ended
    // A quarter into the second move: 1 + (3 - 1) * 0.25 = 1.5. The scale is halfway from 1 to 2,
    // which happens to be 1.5 too.
    EXPECT_NEAR(tr.localPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(tr.localScale().x, 1.5f, 1e-4f);  // joined at 1.0 s
    // One step crosses the 1.0 s mark, and the move that ends there must report before the
    // callback appended after it.
    EXPECT_EQ(events, (std::vector<std::string>{"move1", "callback"}));
    Run(0.75f, 0.25f);
    EXPECT_EQ(tr.localPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(tr.localScale(), glm::vec3(2));
    // The scale ends at 1.5 s, ahead of the move at 2.0 s, and the sequence reports after its last
    // item.
    EXPECT_EQ(events,
              (std::vector<std::string>{"move1", "callback", "scale", "move2", "sequence"}));
}

TEST_F(TweenTest, KillStopsSilentlyAndKillCompleteJumpsToTheEnd) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    int doneA = 0, doneB = 0, doneSeq = 0;
    Tween ta = Move(a->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++doneA; });
    Tween tb = Move(b->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++doneB; });
    Sequence s = MakeSequence();
    // At 0.5 s only the first scale is under way, so Kill(true) has to go through the second one
    // as well to arrive at 5.
    s.Append(Scale(b->transform(), 3.0f, 1.0f)).Append(Scale(b->transform(), 5.0f, 1.0f));
    s.OnComplete([&] { ++doneSeq; });
    world.Step(0.5f);
    const glm::vec3 where = a->transform().position();
    ta.Kill();
    tb.Kill(true);
    s.Kill(true);
    EXPECT_EQ(b->transform().position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(b->transform().localScale(), glm::vec3(5));
    // Runs beyond all durations, so a killed tween that was still alive would move a or raise a
    // count.
    Run(1.0f);
    EXPECT_EQ(a->transform().position(), where);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(doneSeq, 1);
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, KillFromItsOwnCallbackIsSafe) {
    GameObject* o = Make();
    int updates = 0, done = 0;
    Tween t = Move(o->transform(), {1, 0, 0}, 1.0f);
    // The callback holds t by reference and ends the tween while it is being updated. updates must
    // stay at 1, so jumping to the end from inside OnUpdate must not call OnUpdate again, while
    // OnComplete still runs once.
    t.OnUpdate([&] {
         ++updates;
         t.Kill(true);
     }).OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->transform().position(), glm::vec3(1, 0, 0));
}

// A component with one value to animate, which can be destroyed while its object lives on.
struct Widget : Component {
    float alpha = 1.0f;
};

TEST_F(TweenTest, TweensStopWithoutTouchingADestroyedTarget) {
    GameObject* o = Make("target");
    GameObject* w = Make("widget");
    auto* widget = w->AddComponent<Widget>();
    int calls = 0, done = 0;
    Move(o->transform(), {5, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++done; });
    Fade(
        *widget, [widget] { return widget->alpha; },
        [&calls, widget](float v) {
            ++calls;
            widget->alpha = v;
        },
        0.0f, 1.0f)
        .OnComplete([&] { ++done; });
    Sequence s = MakeSequence();
    s.Append(Scale(o->transform(), 2.0f, 0.5f)).OnComplete([&] { ++done; });
    Float(*widget, widget->alpha, 0.5f, 1.0f).OnComplete([&] { ++done; });
    world.Step(0.1f);
    const int before = calls;
    // One step gives one OnUpdate from the move and one setter call from the fade.
    EXPECT_EQ(before, 2);
    world.Destroy(o);
    // Destroys just the component and leaves the object w in place. The fade's lambdas hold the
    // raw widget pointer, so running them after this would touch a dead object.
    world.Destroy(widget);
    Run(2.0f);
    EXPECT_EQ(calls, before);
    // Losing the target is not completion: none of the four tweens may report being done, yet all
    // of them must leave the system.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Move(a->transform(), {1, 0, 0}, 1.0f);
    // SetUpdate(true) makes this tween follow unscaled time, so it finishes while the time scale
    // is 0.
    Move(b->transform(), {1, 0, 0}, 1.0f).SetUpdate(true);
    world.time().timeScale = 0.0f;
    Run(1.0f);
    EXPECT_EQ(a->transform().position(), glm::vec3(0));
    EXPECT_EQ(b->transform().position(), glm::vec3(1, 0, 0));
    // The stopped tween was held, not dropped: once the scale is back at 1 it still runs its whole
    // second.
    world.time().timeScale = 1.0f;
    Run(1.0f);
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, JumpRisesToItsHeightPerHopAndLandsOnTheEnd) {
    GameObject* o = Make();
    o->transform().SetPosition({0, 1, 0});
    Jump(o->transform(), {4, 1, 2}, 5.0f, 2, 1.0f).SetEase(Ease::Linear);
    float peak = 0.0f, midHop = 99.0f;
    // Two hops in 100 steps of 0.01 s take 50 steps each. The tops lie near 0.25 s and 0.75 s at 1
    // + 5 = 6, and after step 50 (i == 49) the object is back at its starting height of 1.
    for (int i = 0; i < 100; ++i) {
        world.Step(0.01f);
        const glm::vec3 p = o->transform().position();
        peak = std::max(peak, p.y);
        if (i == 49) midHop = p.y;  // between the two hops
    }
    EXPECT_NEAR(peak, 6.0f, 0.01f);
    EXPECT_NEAR(midHop, 1.0f, 0.01f);
    EXPECT_EQ(o->transform().position(), glm::vec3(4, 1, 2));
}

TEST_F(TweenTest, RotateModeDecidesWhetherAFullTurnIsMade) {
    GameObject* fast = Make("fast");
    GameObject* beyond = Make("beyond");
    Rotate(fast->transform(), {0, 720, 0}, 1.0f).SetEase(Ease::Linear);
    Rotate(beyond->transform(), {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // Facing is compared through dot products with the expected direction, where 1 means the same
    // way, so it does not matter which Euler angles describe the turn.
    world.Step(0.25f);
    // 720 is where it already stands: the short way does not turn; the long way is at 180.
    EXPECT_NEAR(glm::dot(fast->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(beyond->transform().forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);
    world.Step(0.125f);
    // 0.375 * 720 = 270 degrees, facing -X. Half a turn looks the same in either direction, so
    // this is the check that shows which way it turns.
    EXPECT_NEAR(glm::dot(beyond->transform().forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(TweenTest, RelativeTweensEndAtStartPlusOffsetAndTurnsAddUp) {
    GameObject* o = Make();
    Transform& tr = o->transform();
    // From zero scale, the end value of ScaleBy is the offset itself.
    tr.SetLocalScale(glm::vec3(0));
    tr.SetLocalPosition({1, 1, 1});
    ScaleBy(tr, {0.7f, 0.9f, 0.8f}, 0.35f).SetEase(Ease::InOutBack);
    LocalMoveBy(tr, {0, 2, 0}, 0.5f);
    LocalRotateBy(tr, {0, 0, -42}, 1.0f).SetEase(Ease::OutBack);
    world.Step(0.3f);
    // The two turns overlap from 0.3 s to 1.0 s, so each must add its own share of rotation
    // instead of writing an absolute angle that wipes out the other's.
    LocalRotateBy(tr, {0, 0, -42}, 1.0f).SetEase(Ease::OutBack);  // while the first turns
    Run(1.5f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tr.localScale(), glm::vec3(0.7f, 0.9f, 0.8f), 1e-5f)));
    EXPECT_EQ(tr.localPosition(), glm::vec3(1, 3, 1));
    // Both turns together make -84 degrees, which is read back as 276.
    EXPECT_NEAR(tr.localEulerAngles().z, 360.0f - 84.0f, 1e-2f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCompleteOnce) {
    GameObject* o = Make();
    int done = 0;
    LocalMove(o->transform(), {2, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    Run(0.5f, 0.05f);
    EXPECT_NEAR(o->transform().localPosition().x, 2.0f, 1e-4f);
    Run(0.25f, 0.05f);
    EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 1e-4f);
    Run(0.5f, 0.05f);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopedSequenceRewindsAndRunsItsCallbacksEachLoop) {
    GameObject* o = Make();
    Transform& tr = o->transform();
    int calls = 0, done = 0;
    Sequence s = MakeSequence();
    s.Append(LocalMoveBy(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(LocalMove(tr, {5, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnComplete([&] { ++done; });
    Run(0.5f, 0.05f);
    EXPECT_NEAR(tr.localPosition().x, 1.0f, 1e-4f);
    Run(0.75f, 0.05f);  // 0.25 s into the second loop: back on the first move
    EXPECT_EQ(calls, 1);
    // The second loop starts again from 0, so halfway through the relative move x is 0.5. Without
    // the rewind it would continue from 5 and read 5.5.
    EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-4f);
    Run(0.75f, 0.05f);
    // The callback sits 0.5 s into each one-second loop, so it runs at 0.5 s and 1.5 s, while
    // OnComplete waits for the end of both loops.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tr.localPosition(), glm::vec3(5, 0, 0));
}

TEST_F(TweenTest, PauseAndKillAllTweensOfOneTarget) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    int done = 0;
    Move(a->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    MakeSequence().Append(Scale(a->transform(), 2.0f, 1.0f)).OnComplete([&] { ++done; });
    Move(b->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    world.Step(0.25f);
    // The count is the move plus the sequence, which is found through the scale of a inside it.
    EXPECT_EQ(PauseTweensOf(*a), 2);
    world.Step(0.25f);
    EXPECT_NEAR(a->transform().position().x, 0.25f, 1e-4f);
    EXPECT_NEAR(b->transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(PlayTweensOf(*a), 2);
    world.Step(0.25f);
    // Time spent paused is not caught up: two active steps of 0.25 s give 0.5, although 0.75 s
    // have passed.
    EXPECT_NEAR(a->transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(KillTweensOf(*a, true), 2);
    EXPECT_EQ(a->transform().localScale(), glm::vec3(2));
    EXPECT_EQ(done, 1);
    // Only the move of b is left.
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 1u);
}

// Shakes draw from the world's Random, so a run with the same seed shakes the same way.
std::vector<glm::vec3> ShakeRun() {
    // A new World for each call, so both runs begin with the random generator in the same state.
    World w;
    GameObject* o = w.CreateObject("counter");
    ShakeScale(o->transform(), 0.2f, 0.4f, 10, 90.0f, true);
    std::vector<glm::vec3> seen;
    // 12 steps of 0.02 s make 0.24 s, past the shake's 0.2 s, so the last sample shows the object
    // at rest.
    for (int i = 0; i < 12; ++i) {
        w.Step(0.02f);
        seen.push_back(o->transform().localScale());
    }
    return seen;
}

TEST(TweenShake, RepeatsWithTheSeedStaysWithinStrengthAndEndsWhereItStarted) {
    const auto a = ShakeRun();
    EXPECT_EQ(a, ShakeRun());
    float widest = 0.0f;
    for (const glm::vec3& s : a) widest = std::max(widest, glm::length(s - glm::vec3(1)));
    // Without this lower bound, a shake that never moved anything would pass the other checks.
    EXPECT_GT(widest, 0.05f);
    // Each axis may be off by at most 0.4, so the length of the offset is at most 0.4 * sqrt(3),
    // about 0.69.
    EXPECT_LE(widest, 0.4f * std::sqrt(3.0f) + 1e-4f);
    EXPECT_EQ(a.back(), glm::vec3(1));
}

TEST_F(TweenTest, PunchSwingsOutAndReturns) {
    GameObject* o = Make();
    PunchPosition(o->transform(), {0, 1, 0}, 0.5f, 10, 1.0f);
    float highest = 0.0f, lowest = 0.0f;
    // 25 steps of 0.02 s cover the whole 0.5 s.
    for (int i = 0; i < 25; ++i) {
        world.Step(0.02f);
        highest = std::max(highest, o->transform().localPosition().y);
        lowest = std::min(lowest, o->transform().localPosition().y);
    }
    EXPECT_NEAR(highest, 1.0f, 0.05f);
    // The punch must also swing through the rest position to the other side, not merely rise and
    // come back.
    EXPECT_LT(lowest, -0.2f);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0));
}

}  // namespace
