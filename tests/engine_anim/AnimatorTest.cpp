/*
 * Checks that animation states and clips advance with world time and that the end of a state calls
 * a bound method. The Animator tests share a soldier whose component counts the calls, and they
 * step the world in slices of 0.05 s around the 0.5 s jump. The last test covers the simpler
 * Animation component, which plays named clips with a speed for each.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The soldier's set-up: idle loops; a jump ends by calling TiaoYueOver and returns to idle.
void BuildSoldierStates(Animator& a) {
    // The arguments are name, length in seconds, whether it loops, and the state to go to at the
    // end.
    a.AddState("daiji", 1.0f, true);
    a.AddState("tiaoyue", 0.5f, false, "daiji");
    a.AddState("gongji", 0.3f, false, "daiji");
    a.AddEndEvent("tiaoyue", "TiaoYueOver");
    // Each trigger has the name of its target state and works from any state, that state included,
    // which lets a jump be triggered again while it runs.
    for (const char* s : {"daiji", "tiaoyue", "gongji"}) a.AddTransition(Animator::kAnyState, s, s);
}

struct Soldier : Component {
    int jumpsOver = 0;
    void Awake() override {
        // Binding here ties the method to the Animator on the same object, so a copied soldier
        // counts its own jumps.
        if (auto* a = gameObject().GetComponent<Animator>())
            a->BindMethod("TiaoYueOver", *this, [this] { ++jumpsOver; });
    }
};

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* o = world.CreateObject("soldier");
        world.Build([&] {
            // Added before the Soldier, whose Awake looks for it.
            animator = o->AddComponent<Animator>();
            BuildSoldierStates(*animator);
            soldier = o->AddComponent<Soldier>();
        });
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) world.Step(0.05f);
    }
    World world;
    Animator* animator = nullptr;
    Soldier* soldier = nullptr;
};

TEST_F(AnimatorTest, JumpTriggerEndsByCallingTheMethodOnceThenGoesOn) {
    EXPECT_EQ(animator->CurrentState(), "daiji");
    EXPECT_TRUE(animator->SetTrigger("tiaoyue"));
    Run(0.45f);
    EXPECT_EQ(soldier->jumpsOver, 0);
    EXPECT_EQ(animator->CurrentState(), "tiaoyue");
    Run(0.1f);
    EXPECT_EQ(soldier->jumpsOver, 1);
    EXPECT_EQ(animator->CurrentState(), "daiji");
    Run(3.0f);
    EXPECT_EQ(soldier->jumpsOver, 1);
}

TEST_F(AnimatorTest, RetriggeringRestartsTheStateAndUnknownTriggersAreDropped) {
    animator->SetTrigger("tiaoyue");
    Run(0.4f);
    animator->SetTrigger("tiaoyue");
    // 0.8 s have passed since the first trigger, more than the 0.5 s jump, but just 0.4 s since
    // the second. No call yet proves that the state started over.
    Run(0.4f);
    EXPECT_EQ(soldier->jumpsOver, 0);
    EXPECT_FALSE(animator->SetTrigger("fly"));
    EXPECT_EQ(animator->CurrentState(), "tiaoyue");
    Run(0.15f);
    EXPECT_EQ(soldier->jumpsOver, 1);
}

TEST_F(AnimatorTest, LoopingStateNeverEnds) {
    Run(5.0f);
    EXPECT_EQ(animator->CurrentState(), "daiji");
    // The value counts whole loops and does not wrap: 5 s in a 1 s state gives 5.0. The tolerance
    // is slightly more than one step.
    EXPECT_NEAR(animator->NormalizedTime(), 5.0f, 0.06f);
    EXPECT_EQ(soldier->jumpsOver, 0);
}

TEST_F(AnimatorTest, PauseHoldsTheAnimationUntilResumed) {
    animator->SetTrigger("tiaoyue");
    Run(0.25f);
    animator->Pause();
    Run(2.0f);
    EXPECT_EQ(soldier->jumpsOver, 0);
    EXPECT_NEAR(animator->StateTime(), 0.25f, 1e-4f);
    animator->Resume();
    Run(0.3f);
    EXPECT_EQ(soldier->jumpsOver, 1);
}

TEST_F(AnimatorTest, CopiesCallTheirOwnComponentsAndAGoneReceiverIsNotCalled) {
    GameObject* copy = world.Instantiate(animator->gameObject());
    auto* copySoldier = copy->GetComponent<Soldier>();
    copy->GetComponent<Animator>()->SetTrigger("tiaoyue");
    Run(0.6f);
    EXPECT_EQ(copySoldier->jumpsOver, 1);
    EXPECT_EQ(soldier->jumpsOver, 0);

    // Removes the component alone. The animator still reaches the end of the jump and must log an
    // error because nothing receives the call.
    world.Destroy(soldier);
    log::Capture capture;
    animator->SetTrigger("tiaoyue");
    Run(0.6f);
    EXPECT_TRUE(capture.HasError("no component has the method 'TiaoYueOver'"));
}

TEST(AnimationClips, OnceClipPlaysForItsLengthAtItsSpeedLoopClipKeepsGoing) {
    World world;
    auto* anim = world.CreateObject("zombie")->AddComponent<Animation>();
    anim->AddClip("zombie_walk", 1.0f, WrapMode::Loop);
    anim->AddClip("zombie_die", 1.0f, WrapMode::Once);
    anim->Play("zombie_walk");
    anim->SetSpeed("zombie_walk", 6.0f);
    // 2 s at speed 6 is 12 s of clip time, yet the time read below stays under the 1 s length
    // because a looping clip wraps.
    for (int i = 0; i < 40; ++i) world.Step(0.05f);
    EXPECT_TRUE(anim->IsPlaying("zombie_walk"));
    EXPECT_LT(anim->Time("zombie_walk"), 1.0f);

    anim->SetSpeed("zombie_die", 2.0f);
    anim->Play("zombie_die");
    EXPECT_FALSE(anim->IsPlaying("zombie_walk"));
    // At speed 2 the 1 s clip lasts 0.5 s, or ten steps. Nine leave it playing, and the two after
    // that carry it past the end despite rounding.
    for (int i = 0; i < 9; ++i) world.Step(0.05f);
    EXPECT_TRUE(anim->IsPlaying("zombie_die"));
    world.Step(0.05f);
    world.Step(0.05f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("missing"));
}

}  // namespace
