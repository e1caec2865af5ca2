/*
 * Tests delayed calls and coroutine routines by stepping a world in frames of a tenth of a second.
 * Work is asked for through a component, falls due against the world's clock and runs inside a
 * later Step, so results land on frame boundaries and not on the exact delay. The fixture's Probe
 * records the time of each call; other components hold the routines. The tests also cover how work
 * ends: by cancelling, by destroying or deactivating its owner, and from inside a running call or
 * routine. Counts of pending calls and running routines show that nothing is left behind.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 0.1f;

struct Probe : Component {
    std::vector<double> calls;
    // Takes the world's scaled time, which stands still while timeScale is 0.
    void Record() { calls.push_back(world().time().time); }
};

class SchedulerTest : public ::testing::Test {
  protected:
    // Must come before the probe, whose initialiser creates an object in it.
    World world;
    Probe* probe = world.CreateObject("probe")->AddComponent<Probe>();
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
};

TEST_F(SchedulerTest, ZeroDelayRunsOnALaterFrameNeverInsideInvoke) {
    probe->Invoke("Record", 0.0f, [this] { probe->Record(); });
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(probe->IsInvoking("Record"));
    Run(1);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_FALSE(probe->IsInvoking("Record"));
}

TEST_F(SchedulerTest, ZeroDelayAskedInsideAFrameWaitsForTheNextOne) {
    struct Asker : Component {
        int calls = 0;
        bool asked = false;
        void Update() override {
            if (asked) return;
            asked = true;
            // Asked from Update in the first step. It must not run later in that same step, though
            // its delay is already over.
            Invoke("Later", 0.0f, [this] { ++calls; });
        }
    };
    auto* asker = world.CreateObject("asker")->AddComponent<Asker>();
    Run(1);
    EXPECT_EQ(asker->calls, 0);
    Run(1);
    EXPECT_EQ(asker->calls, 1);
}

TEST_F(SchedulerTest, DelaysRunOnScaledTime) {
    probe->Invoke("Record", 0.25f, [this] { probe->Record(); });
    // Ten frames at scale 0 bring the call no closer. After that, two frames reach 0.2, short of
    // 0.25, and the third runs it at 0.3.
    world.time().timeScale = 0.0f;
    Run(10);
    EXPECT_TRUE(probe->calls.empty());
    world.time().timeScale = 1.0f;
    Run(2);
    EXPECT_TRUE(probe->calls.empty());
    Run(1);
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_NEAR(probe->calls[0], 0.3, 1e-6);
}

TEST_F(SchedulerTest, CancelByNameRemovesEveryPendingCallOfThatNameOnThatComponentOnly) {
    auto* other = world.CreateObject("other")->AddComponent<Probe>();
    probe->Invoke("A", 0.1f, [this] { probe->Record(); });
    probe->Invoke("A", 0.2f, [this] { probe->Record(); });
    probe->Invoke("B", 0.1f, [this] { probe->Record(); });
    // Same name, other owner: this one must survive the cancel. Together with the probe's "B" that
    // leaves one call each.
    other->Invoke("A", 0.1f, [other] { other->Record(); });
    probe->CancelInvoke("A");
    EXPECT_FALSE(probe->IsInvoking("A"));
    EXPECT_TRUE(probe->IsInvoking("B"));
    Run(5);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(other->calls.size(), 1u);
}

// An owner's pending calls end in any order (run, cancelled by name, at the head, middle or
// tail of what it has pending); each end must leave the others findable and due.
TEST_F(SchedulerTest, CallsEndingInAnyOrderLeaveTheOwnersOtherCallsPending) {
    std::vector<std::string> ran;
    auto call = [&](const char* name, float delay) {
        probe->Invoke(name, delay, [&ran, name] { ran.push_back(name); });
    };
    call("A", 0.35f);
    call("B", 0.05f);  // runs first, from the middle
    call("C", 0.55f);
    call("D", 0.25f);
    call("E", 0.45f);
    probe->CancelInvoke("C");  // the middle, after B is gone
    Run(1);
    EXPECT_EQ(ran, std::vector<std::string>{"B"});
    probe->CancelInvoke("E");  // the tail
    call("F", 0.05f);          // a new tail after the old one went
    for (const char* name : {"A", "D", "F"}) EXPECT_TRUE(probe->IsInvoking(name)) << name;
    for (const char* name : {"B", "C", "E"}) EXPECT_FALSE(probe->IsInvoking(name)) << name;
    // F was asked at 0.1 and is due at 0.15, so it runs at 0.2. D follows at 0.3 and A at 0.4.
    Run(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "F", "D", "A"}));
    EXPECT_EQ(world.scheduler().PendingCalls(), 0u);
}

// A component made in a destroyed one's world slot starts with no calls of its own.
TEST_F(SchedulerTest, ANewComponentInAFreedSlotInheritsNoCalls) {
    int oldCalls = 0;
    probe->Invoke("X", 0.5f, [&] { ++oldCalls; });
    probe->Invoke("Y", 0.5f, [&] { ++oldCalls; });
    world.Destroy(probe);
    // The component is gone for good only when a frame has ended, and its slot can be used again
    // after that.
    Run(1);
    std::vector<Probe*> fresh;
    // Several are made to raise the chance that one of them lands in the freed slot.
    for (int i = 0; i < 4; ++i) fresh.push_back(world.CreateObject("p")->AddComponent<Probe>());
    for (Probe* p : fresh) {
        EXPECT_FALSE(p->IsInvoking("X"));
        p->Invoke("X", 0.1f, [p] { p->Record(); });
        // Cancelling a name that only the old component used must not disturb the new one's "X".
        p->CancelInvoke("Y");
    }
    Run(10);
    EXPECT_EQ(oldCalls, 0);
    for (Probe* p : fresh) EXPECT_EQ(p->calls.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingCallKeepsItsIntervalUntilCancelled) {
    // Due first at 0.15, it runs on the frames at 0.2, 0.4 and 0.6. The third call cancels the
    // repetition from inside itself, so the remaining frames add nothing.
    probe->InvokeRepeating("Tick", 0.15f, 0.2f, [this] {
        probe->Record();
        if (probe->calls.size() == 3) probe->CancelInvoke("Tick");
    });
    Run(20);
    ASSERT_EQ(probe->calls.size(), 3u);
    EXPECT_NEAR(probe->calls[1] - probe->calls[0], 0.2, 1e-6);
    EXPECT_NEAR(probe->calls[2] - probe->calls[1], 0.2, 1e-6);
}

TEST_F(SchedulerTest, CallsOfADestroyedComponentAreSkipped) {
    int calls = 0;
    probe->Invoke("X", 0.1f, [&] { ++calls; });
    world.Destroy(&probe->gameObject());
    Run(5);
    EXPECT_EQ(calls, 0);
    // The call is dropped from the books as well, not just passed over.
    EXPECT_EQ(world.scheduler().PendingCalls(), 0u);
}

struct Walker : Component {
    std::vector<double> marks;
    // Marks the time at the start and after each wait: 0, then 0.3, then 0.4 one frame later. The
    // last wait is longer than these tests run, so the routine stays suspended there, and a mark
    // of -1 would show a wrong resume.
    Routine Walk() {
        marks.push_back(world().time().time);
        co_await Wait(0.3f);
        marks.push_back(world().time().time);
        co_await NextFrame();
        marks.push_back(world().time().time);
        co_await Wait(100.0f);
        marks.push_back(-1.0);
    }
};

TEST_F(SchedulerTest, RoutineWaitsSecondsAndFrames) {
    auto* w = world.CreateObject("walker")->AddComponent<Walker>();
    w->StartRoutine(w->Walk());
    ASSERT_EQ(w->marks.size(), 1u);  // ran up to its first wait at once
    Run(3);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_NEAR(w->marks[1], 0.3, 1e-6);
    Run(1);
    ASSERT_EQ(w->marks.size(), 3u);
    EXPECT_NEAR(w->marks[2], 0.4, 1e-6);
}

TEST_F(SchedulerTest, RoutineStopsWhenItsObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        void (*end)(World&, GameObject&);
    };
    const Case cases[] = {
        {"deactivate", [](World&, GameObject& o) { o.SetActive(false); }},
        {"destroy", [](World& w, GameObject& o) { w.Destroy(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = world.CreateObject("walker")->AddComponent<Walker>();
        w->StartRoutine(w->Walk());
        EXPECT_EQ(world.scheduler().RunningRoutines(), 1u);
        c.end(world, w->gameObject());
        Run(5);
        EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
        // Only the deactivated walker still exists here; after the destroy case the pointer must
        // not be used. Switching the object on again must not revive the routine, so the first
        // mark stays the only one.
        if (c.end == cases[0].end) {
            w->gameObject().SetActive(true);
            Run(5);
            EXPECT_EQ(w->marks.size(), 1u);  // never resumed
            world.Destroy(&w->gameObject());
            Run(1);
        }
    }
}

TEST_F(SchedulerTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    struct Self : Component {
        int after = 0;
        Routine Go() {
            co_await NextFrame();
            // The routine is running at this moment, so its frame must stay alive until it reaches
            // the next wait. From there it is not resumed.
            gameObject().SetActive(false);
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = world.CreateObject("self")->AddComponent<Self>();
    s->StartRoutine(s->Go());
    Run(4);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

}  // namespace

namespace {

// Routines due in the same frame resume in the order they were started, whatever each
// waited for and however long.
TEST_F(SchedulerTest, RoutinesDueTogetherResumeInStartOrder) {
    struct Marker : Component {
        std::vector<std::string>* order = nullptr;
        // The name is taken by value, so it lives in the coroutine's own frame. A reference to the
        // caller's temporary would dangle after the first wait.
        Routine Go(std::string name, float seconds) {
            // A negative time stands for waiting one frame, so that one routine covers both kinds
            // of wait.
            if (seconds < 0.0f)
                co_await NextFrame();
            else
                co_await Wait(seconds);
            order->push_back(name);
        }
        Routine Unscaled(std::string name, float seconds) {
            co_await WaitUnscaled(seconds);
            order->push_back(name);
        }
    };
    std::vector<std::string> order;
    auto* m = world.CreateObject("marker")->AddComponent<Marker>();
    m->order = &order;
    m->StartRoutine(m->Go("long", 0.25f));
    m->StartRoutine(m->Unscaled("unscaled", 0.05f));
    m->StartRoutine(m->Go("frame", -1.0f));
    m->StartRoutine(m->Go("short", 0.05f));
    m->StartRoutine(m->Go("zero", 0.0f));
    // At 0.1 all but "long" are due, and they resume as started although one runs on unscaled time
    // and one waited for a frame.
    Run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"unscaled", "frame", "short", "zero"}));
    order.clear();
    // Two waits that end on the same frame, the later-started one asked first.
    m->StartRoutine(m->Go("b", 0.2f));
    m->StartRoutine(m->Go("c", 0.15f));
    // "long" is due at 0.25, "b" at 0.3 and "c" at 0.25. All three resume on the frame at 0.3,
    // where start order counts and not the due time.
    Run(2);
    EXPECT_EQ(order, (std::vector<std::string>{"long", "b", "c"}));
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

// A routine resumed in a frame that starts many others (a volley of shots, each with its
// countdown) grows the books the frame is walking; the routines still due after it in that
// frame must resume then, once each.
TEST_F(SchedulerTest, RoutinesStartedWhileAFrameResumesLeaveTheOthersDueThatFrame) {
    struct Burst : Component {
        std::vector<std::string>* order = nullptr;
        // Waits far longer than the test runs, so each one started stays on the books.
        Routine Idle() { co_await Wait(100.0f); }
        Routine Go(std::string name, int starts) {
            co_await NextFrame();
            for (int i = 0; i < starts; ++i) StartRoutine(Idle());
            order->push_back(name);
        }
    };
    std::vector<std::string> order;
    auto* b = world.CreateObject("burst")->AddComponent<Burst>();
    b->order = &order;
    // Starts 500 others on its first resume, while three routines behind it are still due in that
    // frame.
    b->StartRoutine(b->Go("first", 500));
    for (const char* name : {"second", "third", "fourth"}) b->StartRoutine(b->Go(name, 0));
    Run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    // The four named routines have finished; what remains are the idle ones.
    EXPECT_EQ(world.scheduler().RunningRoutines(), 500u);
}

// A routine that starts another one and then switches its own object off: the frame still on
// the stack must not be destroyed under it, nor resumed again.
TEST_F(SchedulerTest, RoutineThatStartsAnotherThenDeactivatesItsObjectEndsCleanly) {
    struct Nest : Component {
        int inner = 0;
        int after = 0;
        Routine Inner() {
            ++inner;
            co_await NextFrame();
            ++inner;
        }
        // Starting Inner runs it up to its first wait, so inner becomes 1. Switching the object
        // off stops both routines, but Outer is on the stack and goes on to its next wait, so
        // after becomes 1. Neither second increment is reached.
        Routine Outer() {
            co_await NextFrame();
            StartRoutine(Inner());
            gameObject().SetActive(false);
            ++after;
            co_await NextFrame();
            ++after;
        }
    };
    auto* n = world.CreateObject("nest")->AddComponent<Nest>();
    n->StartRoutine(n->Outer());
    Run(4);
    EXPECT_EQ(n->inner, 1);
    EXPECT_EQ(n->after, 1);
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

}  // namespace
