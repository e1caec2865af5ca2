/*
 * Checks the timer manager and the countdowns built on top of it. Frame steps the world and then
 * updates the manager by hand, so timers advance only when a test asks for a frame. Callbacks
 * count into an Owner, and timers are found again either by name or by the callback's owner and
 * method. The countdown tests reuse the same fixture and read the results from a label's text.
 * Frame steps of 0.25 s add up exactly in floating point, which lets many tests name the very
 * frame of a firing.
 */
#include "game/core/CountDownManager.h"
#include "game/core/TimeManager.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

struct Owner {
    int fired = 0;
    void Fire() { ++fired; }
    void Other() {}
    // Builds a new callback on each call. Lookups still find the timer, because they compare the
    // owner and the method.
    TimeCallBack Call() { return MakeTimeCallBack(this, &Owner::Fire); }
};

// Frames stay at or below the engine's longest frame step (1/3 s).
class Timers : public ::testing::Test {
  protected:
    // One frame as the panel manager drives it.
    void Frame(float dt) {
        // The world steps first so that Update sees this frame's time and not the one before.
        world.Step(dt);
        tm.Update();
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    engine::World world;
    TimeManager& tm = TimeManager::GetManager();
    Owner owner;
};

// A looping timer starts again from zero at the firing frame, so it fires at frames 4 and 8. Were
// the 0.2 s kept, the second firing would come at frame 7, with 0.2 + 0.9 = 1.1 s.
TEST_F(Timers, OneShotFiresOnceAndLoopingRestartsFromTheFiringFrame) {
    Owner loop;
    tm.RegisterTriggerTime(1.0f, true, loop.Call());
    tm.RegisterTriggerTime(0.0f, owner.Call());
    std::vector<int> loopFires;
    for (int i = 0; i < 8; ++i) {
        Frame(0.3f);
        loopFires.push_back(loop.fired);
    }
    EXPECT_EQ(owner.fired, 1);
    EXPECT_FALSE(tm.IsInTriggerEvent(owner.Call()));
    // 1.2 s reached at the 4th frame; the 0.2 s past it is dropped.
    EXPECT_EQ(loopFires, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
}

TEST_F(Timers, TimeScaleZeroStopsTimersUnlessTheyIgnorePause) {
    struct Case {
        bool ignorePause;
        int framesToFire;  // -1: never within the frames run
    };
    for (const Case tc : {Case{false, -1}, Case{true, 4}}) {
        SCOPED_TRACE(tc.ignorePause);
        // The manager outlives each case. The timer of the first case never fires, so its name
        // would still be taken and its callback would point to an Owner that is gone.
        tm.ClearAllRegisterTriggerTime();
        Owner o;
        tm.RegisterTriggerTime("boost", 0.05f, o.Call(), tc.ignorePause);
        world.time().timeScale = 0.0f;
        int firedAt = -1;
        // Stops at the first firing. Twenty frames at 0.016 s make 0.32 s, ample for a 0.05 s
        // timer, so reaching the end means that it stands still.
        for (int i = 1; i <= 20 && firedAt < 0; ++i) {
            Frame(0.1f);
            if (o.fired) firedAt = i;
        }
        EXPECT_EQ(firedAt, tc.framesToFire);  // 0.016 s a frame: 4 frames make 0.05 s
        world.time().timeScale = 1.0f;
    }
}

TEST_F(Timers, CallbackLookupsMatchByOwnerAndOperation) {
    Owner other;
    tm.RegisterTriggerTime(5.0f, owner.Call());
    tm.RegisterTriggerTime(5.0f, owner.Call());
    tm.RegisterTriggerTime(5.0f, other.Call());
    // The same owner with another method is a different callback.
    EXPECT_FALSE(tm.IsInTriggerEvent(MakeTimeCallBack(&owner, &Owner::Other)));

    Frames(16, 0.25f);                         // 4 s on all three
    // The first timer starts again from zero, so after the four frames below it stands at 1 s of
    // 2, while the second goes from 4 s to 5 s.
    tm.ResetRegisterTime(2.0f, owner.Call());  // only the first restarts, at 2 s
    Frames(3, 0.25f);
    EXPECT_EQ(owner.fired, 0);
    Frame(0.25f);  // the second reaches 5 s: one-shot removal takes both of owner's
    EXPECT_EQ(owner.fired, 1);
    EXPECT_FALSE(tm.IsInTriggerEvent(owner.Call()));
    EXPECT_EQ(other.fired, 0);  // moved into the removed timer's place: advanced next frame

    tm.UnRegisterTriggerTime(other.Call());
    EXPECT_FALSE(tm.IsInTriggerEvent(other.Call()));
    tm.UnRegisterTriggerTime(other.Call());  // nothing left: nothing happens

    // No timer for the callback: a one-shot one is added.
    tm.ResetRegisterTime(0.2f, other.Call());
    Frames(2, 0.15f);
    EXPECT_EQ(other.fired, 1);
}

TEST_F(Timers, NamedTimers) {
    tm.RegisterTriggerTime("a", 1.0f, owner.Call());
    Owner second;
    // A name can be held by one timer at a time. The refused call leaves the first "a" as it was,
    // and it still fires for owner at 1 s.
    EXPECT_THROW(tm.RegisterTriggerTime("a", 0.1f, second.Call()), std::invalid_argument);
    tm.RegisterTriggerTime("b", 1.0f, second.Call());
    tm.RegisterTriggerTime("c", 1.0f, TimeCallBack());  // null: ignored
    EXPECT_FALSE(tm.IsInTriggerEvent("c"));

    Frames(2, 0.25f);
    // Restarts "b" from zero at 0.5 s into the test. Two frames and five more bring it to 1.75 s,
    // and the single one after them to 2 s.
    tm.ResetRegisterTime("b", 2.0f, nullptr);  // keeps its callback
    Frames(2, 0.25f);
    // "a" fires and goes; the walk goes on to "b".
    EXPECT_EQ(owner.fired, 1);
    EXPECT_FALSE(tm.IsInTriggerEvent("a"));
    Frames(5, 0.25f);
    EXPECT_EQ(second.fired, 0);
    Frame(0.25f);
    EXPECT_EQ(second.fired, 1);
    EXPECT_FALSE(tm.IsInTriggerEvent("b"));
}

// ---------------------------------------------------------------- countdown

TEST(TimeFormat, EveryFormat) {
    struct Case {
        TimeFormat format;
        int t;
        const char* text;
    };
    // 3725 s is 1 h 2 min 5 s and 90061 s is 1 day 1 h 1 min 1 s. Formats without a day or hour
    // field let their largest unit run on, as in 25 hours or 1501 minutes. D_H_M_S shows no
    // seconds, so 59 reads "00:00". ZMD_H_M_S shows the two largest units and keeps zero minutes
    // after an hour, but drops zero hours after a day. Trailing spaces are part of the text.
    const Case cases[] = {
        {TimeFormat::None_H_M_S, 3725, "01:02:05"}, {TimeFormat::None_H_M_S, 90061, "25:01:01"},
        {TimeFormat::None_H_M_S, 0, "00:00:00"},    {TimeFormat::None_M_S, 3725, "62:05"},
        {TimeFormat::None_M_S, 90061, "1501:01"},   {TimeFormat::None_M_S, 59, "00:59"},
        {TimeFormat::None_S, 3725, "3725"},         {TimeFormat::D_H_M_S, 3725, "01:02"},
        {TimeFormat::D_H_M_S, 90061, "1天01:01"},   {TimeFormat::D_H_M_S, 59, "00:00"},
        {TimeFormat::D_H_M_S, 3599, "00:59"},       {TimeFormat::D_H, 3725, "0天1时"},
        {TimeFormat::D_H, 90061, "1天1时"},         {TimeFormat::H_M, 3725, "1时2分"},
        {TimeFormat::H_M, 90061, "25时1分"},        {TimeFormat::H_M_S, 3725, "1时2分5秒"},
        {TimeFormat::H_M_S, 90061, "25时1分1秒"},   {TimeFormat::M_S, 3725, "62分5秒"},
        {TimeFormat::M_S, 90061, "1501分1秒"},      {TimeFormat::ZM_M_S, 3725, "62m:5s "},
        {TimeFormat::ZM_M_S, 90061, "1501m:1s "},   {TimeFormat::ZMH_M_S, 3725, "1h:2m:5s "},
        {TimeFormat::ZMH_M_S, 90061, "25h:1m:1s "}, {TimeFormat::ZMD_H_M_S, 3725, "1h 2m "},
        {TimeFormat::ZMD_H_M_S, 90061, "1d 1h "},   {TimeFormat::ZMD_H_M_S, 59, "0m 59s "},
        {TimeFormat::ZMD_H_M_S, 0, "0m 0s "},       {TimeFormat::ZMD_H_M_S, 3599, "59m 59s "},
        {TimeFormat::ZMD_H_M_S, 3600, "1h 0m "},    {TimeFormat::ZMD_H_M_S, 86400, "1d "},
        {TimeFormat::ZMD_H_M_S, 86399, "23h 59m "},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.t);
        EXPECT_EQ(FormatTime(tc.format, tc.t), tc.text) << static_cast<int>(tc.format);
    }
}

class CountDown : public Timers {
  protected:
    engine::ui::Text* MakeLabel() {
        return world.CreateObject("label")->AddComponent<engine::ui::Text>();
    }
};

TEST_F(CountDown, FromThreeShowsEachSecondAndEndsOnce) {
    engine::ui::Text* label = MakeLabel();
    CountDownManager countdown(3, TimeFormat::None_H_M_S, owner.Call(), label);
    std::vector<std::string> shown;
    // Registering writes the start value to the label at once, so "00:00:03" is there before the
    // first frame.
    countdown.RegisterTriggerTime(1.0f);
    shown.push_back(label->text());
    // 30 frames make 7.5 s, well past the 3 s needed, so a count that ran on below zero or ended
    // twice would show up.
    for (int frame = 0; frame < 30; ++frame) {
        Frame(0.25f);
        if (label->text() != shown.back()) {
            shown.push_back(label->text());
            // The end comes with the last value, not before.
            EXPECT_EQ(owner.fired, label->text() == "00:00:00" ? 1 : 0);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(owner.fired, 1);
    EXPECT_EQ(countdown.getNowTime(), 0);
}

TEST_F(CountDown, ComposesIntoItsFormatAndCountsUpToItsEnd) {
    engine::ui::Text* label = MakeLabel();
    // The last two arguments are the end value and the step. Two ticks in 8 frames take 58 to 59
    // and then 60, which reads "1m 0s ".
    CountDownManager up(58, TimeFormat::ZMD_H_M_S, owner.Call(), label, 60, 1);
    up.RegisterTriggerTime(1.0f);
    Frames(8, 0.25f);
    EXPECT_EQ(label->text(), "1m 0s ");
    EXPECT_EQ(owner.fired, 1);
    EXPECT_EQ(up.getNowTime(), 60);

    engine::ui::Text* boost = MakeLabel();
    // The formatted time replaces {0} in the pattern. No end callback is given, which is allowed.
    CountDownManager down(5, TimeFormat::None_S, nullptr, boost, "剩余{0}");
    down.RegisterTriggerTime(1.0f);
    EXPECT_EQ(boost->text(), "剩余5");
}

// The tick that finds the label gone still counts once and then stops the countdown: 5 goes to 4
// with no end call, 1 goes to 0 and ends.
TEST_F(CountDown, ADestroyedLabelStopsItAtTheNextTick) {
    struct Case {
        int start;
        int endCalls;  // the stopping tick still ends the count if it reaches 0
    };
    for (const Case tc : {Case{5, 0}, Case{1, 1}}) {
        SCOPED_TRACE(tc.start);
        Owner o;
        engine::ui::Text* label = MakeLabel();
        CountDownManager countdown(tc.start, TimeFormat::ZMD_H_M_S, o.Call(), label);
        countdown.RegisterTriggerTime(1.0f);
        world.Destroy(&label->gameObject());
        Frames(5, 0.25f);
        EXPECT_EQ(countdown.getNowTime(), tc.start - 1);
        EXPECT_EQ(o.fired, tc.endCalls);
        // Five more seconds, enough for further ticks if the timer were still registered.
        Frames(20, 0.25f);
        EXPECT_EQ(countdown.getNowTime(), tc.start - 1);
    }
}

TEST_F(CountDown, AnOwnerMayDropItsCountdownInTheEndCallback) {
    struct Panel {
        std::unique_ptr<CountDownManager> countdown;
        int ended = 0;
        void CoutTimeCall() {
            ++ended;
            // Destroys the countdown while its own tick is still on the stack, so nothing in that
            // tick may use the countdown's members after the end callback.
            countdown.reset();
        }
    } panel;
    engine::ui::Text* label = MakeLabel();
    panel.countdown = std::make_unique<CountDownManager>(
        1, TimeFormat::None_H_M_S, MakeTimeCallBack(&panel, &Panel::CoutTimeCall), label);
    panel.countdown->RegisterTriggerTime(1.0f);
    Frames(5, 0.25f);
    EXPECT_EQ(panel.ended, 1);
    EXPECT_EQ(panel.countdown, nullptr);

    // Destroying a running countdown takes its ticks with it.
    auto named = std::make_unique<CountDownManager>(9, TimeFormat::None_S, nullptr, label);
    named->RegisterTriggerTime("task", 1.0f);
    named.reset();
    EXPECT_FALSE(tm.IsInTriggerEvent("task"));
    // Runs past the 1 s tick: a registration left behind would now call into the destroyed
    // countdown.
    Frames(5, 0.25f);
}

}  // namespace
