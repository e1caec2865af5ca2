/*
 * Pins down the order in which a component's hooks run as objects are made, switched off and on,
 * and destroyed. Recorder's hooks pass through Note into the list that g_events points at, and the
 * fixture aims that pointer at its own vector before each test. Tests then step the world by hand
 * and compare the list with the expected sequence. Small helper components make trouble from
 * inside a frame: they create objects, enable others, throw or destroy. The last part checks that
 * handles go empty once their object or their world is gone.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* g_events = nullptr;
// Without a list to write to, the event is dropped.
void Note(const std::string& s) {
    if (g_events) g_events->push_back(s);
}

// The id is read when a hook runs, not when the component is made, so changing it later changes
// the names of the events that follow.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void Update() override { Note(id + ".Update"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

// Makes another object during its first Update.
struct Spawner : Component {
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        world().CreateObject("child")->AddComponent<Recorder>("late");
    }
};

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

struct Passive : Component {};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events = &events; }
    // Declared before the world, so it is destroyed after it: a hook that runs while the world
    // goes down still finds its list.
    std::vector<std::string> events;
    World world;
};

TEST_F(LifecycleTest, AwakeEnableThenStartBeforeFirstUpdate) {
    world.CreateObject("a")->AddComponent<Recorder>("a");
    // Both hooks have already run when AddComponent returns, with no step in between; Start waits
    // for the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                "a.Update"}));
}

TEST_F(LifecycleTest, BuildWakesAfterTheWholeTreeHoldsItsValues) {
    Recorder* r = nullptr;
    // Inside Build waking is held back until the callback returns. Awake therefore sees
    // "configured" and not the default "r".
    world.Build([&] {
        r = world.CreateObject("a")->AddComponent<Recorder>();
        EXPECT_TRUE(events.empty());
        r->id = "configured";
    });
    EXPECT_EQ(events.front(), "configured.Awake");
}

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsOnTheNextFrame) {
    world.CreateObject("spawner")->AddComponent<Spawner>();
    world.Step(0.02f);
    // The new object woke within the spawner's frame but got neither Start nor Update in it.
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                                "late.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndSkipUpdates) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    parent->SetActive(false);
    // The parent is already off, so the component is added without waking; Awake comes with the
    // first activation.
    child->AddComponent<Recorder>("c");
    world.Step(0.02f);
    EXPECT_TRUE(events.empty());
    parent->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
    events.clear();
    parent->SetActive(false);
    world.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"}));
    // Switching the parent off leaves the child's own flag alone, which is why the child comes
    // back with the parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

// Switches another component on from its Start.
struct Enabler : Component {
    Component* other = nullptr;
    void Start() override { other->SetEnabled(true); }
};

// Woken but put away before it started (a pooled object), whichever way it comes back after
// idle frames, it starts before its first Update.
TEST_F(LifecycleTest, AComponentPutAwayUnstartedStartsWhenItComesBack) {
    // The events of one recorder: those of earlier cases go on updating.
    auto of = [&](const std::string& id) {
        std::vector<std::string> mine;
        // rfind with position 0 is a prefix test, and the dot keeps one id from matching a longer
        // one that begins with it.
        for (const std::string& e : events)
            if (e.rfind(id + ".", 0) == 0) mine.push_back(e);
        return mine;
    };
    struct Case {
        const char* name;
        bool byParent;  // else by switching the component off and on
        int idleFrames;
    };
    // The idle frames matter: a component put away before its Start must still be owed one after
    // five steps without it.
    const Case cases[] = {{"now", false, 0}, {"later", false, 5}, {"parent", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = world.CreateObject("parent");
        GameObject* obj = world.CreateObject("obj", parent);
        auto* r = obj->AddComponent<Recorder>(c.name);
        if (c.byParent)
            parent->SetActive(false);
        else
            r->SetEnabled(false);
        for (int i = 0; i < c.idleFrames; ++i) world.Step(0.02f);
        // Drops what setup recorded, so that only the events of the return are compared. Awake
        // must not show up again.
        events.clear();
        if (c.byParent)
            parent->SetActive(true);
        else
            r->SetEnabled(true);
        world.Step(0.02f);
        const std::string id = c.name;
        EXPECT_EQ(of(id),
                  (std::vector<std::string>{id + ".OnEnable", id + ".Start", id + ".Update"}));
    }
    // Switched on by another's Start, after that pass went by it: started in a later pass.
    auto* late = world.CreateObject("late")->AddComponent<Recorder>("late");
    late->SetEnabled(false);
    world.Step(0.02f);
    events.clear();
    world.CreateObject("enabler")->AddComponent<Enabler>()->other = late;
    // Two updates in two steps mean that the late Start still fell within the first step, ahead of
    // that frame's Update.
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(of("late"), (std::vector<std::string>{"late.OnEnable", "late.Start", "late.Update",
                                                    "late.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdate) {
    auto* r = world.CreateObject("a")->AddComponent<Recorder>("a");
    world.Step(0.02f);
    events.clear();
    r->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    log::Capture capture;
    world.CreateObject("bad")->AddComponent<Thrower>();
    world.CreateObject("good")->AddComponent<Recorder>("good");
    world.Step(0.02f);
    // The thrower fails in both frames and is not switched off by it, yet the other component must
    // get both of its updates. The log line names the hook, the type, the object and the
    // exception's text.
    world.Step(0.02f);
    EXPECT_TRUE(capture.HasError("Update failed in Thrower on 'bad': boom"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "good.Update"), 2);
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreVisited) {
    EXPECT_EQ(ComponentTypeOf<Passive>().hooks, 0u);
    // Recorder overrides six hooks, but the mask holds the Update bit alone: waking, starting and
    // ending are not counted in it.
    EXPECT_EQ(ComponentTypeOf<Recorder>().hooks, kHookUpdate);
    EXPECT_EQ(ComponentTypeOf<Recorder>().name, "Recorder");
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndRefsGoEmpty) {
    GameObject* a = world.CreateObject("a");
    GameObject* child = world.CreateObject("child", a);
    auto* r = child->AddComponent<Recorder>("c");
    // One handle to the object and one to a component on its child: destroying the parent must
    // empty both.
    ObjectRef objRef(a);
    Ref<Recorder> compRef(r);
    world.Step(0.02f);

    struct Killer : Component {
        ObjectRef target;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (GameObject* t = target.Get()) {
                world().Destroy(t);
                // Asked straight after Destroy, in the same Update, to show that the target is
                // still reachable until the frame ends.
                sawAliveAfterDestroy = target.Get() != nullptr;
            }
        }
    };
    auto* killer = world.CreateObject("killer")->AddComponent<Killer>();
    killer->target = objRef;
    world.Step(0.02f);  // killer starts and destroys a in this frame
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "c.OnDestroy"), events.end());
    // A new object in the freed slot is not reached through the old handle.
    world.CreateObject("reuse");
    EXPECT_FALSE(objRef);
}

TEST(WorldHandles, HandleFromAnEarlierWorldResolvesToNothing) {
    ObjectRef ref;
    {
        World first;
        // The handle outlives its world, which ends with this block. The second world makes an
        // object too, so that an old handle resolved by place alone could wrongly find it.
        ref = ObjectRef(first.CreateObject("x"));
        EXPECT_TRUE(ref);
    }
    World second;
    second.CreateObject("y");
    EXPECT_FALSE(ref);
}

}  // namespace
