/*
 * Checks how the event bus registers, removes and calls listeners by event name. Listeners append
 * a letter to the shared string g_calls, so that one string shows both who ran and in which order.
 * The fixture empties it before each test and keeps a world alive for the bus to live in. Later
 * tests use listeners that change the list, throw or get destroyed, to pin down what a dispatch
 * does when its list or its listeners change under it.
 */
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

std::string g_calls;

struct Listener {
    char id;
    void OnEvent(const std::string&, const std::any&) { g_calls += id; }
};

class EventBus : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }

    static EventManager& Bus() { return EventManager::Instance(); }
    engine::World world;
    Listener a{'a'}, b{'b'}, c{'c'};

    // Made afresh each time, as owners do when they remove their listeners.
    OnEventHandler H(Listener& l) { return MakeEventHandler(&l, &Listener::OnEvent); }
};

// In the script "+a+b+a-a" the list grows to a, b, a and the removal takes the last a, leaving
// "ab"; taking the first one would give "ba".
TEST_F(EventBus, AddAndRemoveFollowOrderAndOccurrences) {
    struct Case {
        const char* script;  // +x adds, -x removes a listener made afresh
        const char* calls;   // what one dispatch calls
        bool namePresent;
    };
    const Case cases[] = {
        {"+a+a", "aa", true},     {"+a+a-a", "a", true},
        {"+a+b+a-a", "ab", true},  // the last occurrence goes
        {"+a-b", "a", true},      {"-a", "", false},
        {"+a-a", "", false},      {"+a+b-a-b", "", false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.script);
        engine::World caseWorld;  // its own bus, gone with it
        EventManager& fresh = caseWorld.Get<EventManager>();
        Listener* byId[] = {&a, &b, &c};
        // A step is two characters, a sign and a letter. The letter minus 'a' indexes byId, so a
        // script may name only a, b and c.
        for (const char* p = tc.script; *p; p += 2) {
            Listener& l = *byId[p[1] - 'a'];
            if (p[0] == '+')
                fresh.AddListener(EventConfig::UpgradeWeaponUpdate, H(l));
            else
                fresh.RemoveListener(EventConfig::UpgradeWeaponUpdate, H(l));
        }
        // SetUp runs once for the whole test, not per case, so the calls of the case before must
        // be dropped here.
        g_calls.clear();
        fresh.DispatchEvent(EventConfig::UpgradeWeaponUpdate, 0);
        EXPECT_EQ(g_calls, tc.calls);
        // The name goes with its last listener, and a removal under a name that was never added
        // does not create it.
        EXPECT_EQ(fresh.HasEvent(EventConfig::UpgradeWeaponUpdate), tc.namePresent);
    }
}

TEST_F(EventBus, NamesAreExactAndUnlistenedEventsAreDropped) {
    Bus().AddListener(EventConfig::SetSpawnMonster, H(a));
    Bus().DispatchEvent(EventConfig::BuyWeaponUpdate);
    // Differs from the registered name only in case, which is enough to miss it.
    Bus().DispatchEvent("setspawnmonster", true);
    EXPECT_EQ(g_calls, "");
    Bus().DispatchEvent(EventConfig::SetSpawnMonster, true);
    EXPECT_EQ(g_calls, "a");
}

// A dispatch runs over the list as it stood when it began.
struct Reshaper {
    EventManager* bus;
    Listener* added;
    Listener* removed;
    void OnEvent(const std::string& name, const std::any&) {
        g_calls += 'r';
        if (added) bus->AddListener(name, MakeEventHandler(added, &Listener::OnEvent));
        if (removed) bus->RemoveListener(name, MakeEventHandler(removed, &Listener::OnEvent));
        // Makes the change a one-time one; otherwise the second dispatch would add c once more.
        added = removed = nullptr;
    }
};

TEST_F(EventBus, ChangesDuringADispatchTakeEffectOnTheNext) {
    // r adds c and removes b. The first dispatch walks r, b and the second walks r, c.
    Reshaper r{&Bus(), &c, &b};
    Bus().AddListener("e", MakeEventHandler(&r, &Reshaper::OnEvent));
    Bus().AddListener("e", H(b));
    Bus().DispatchEvent("e");
    EXPECT_EQ(g_calls, "rb");  // b removed, still called; c added, not yet
    g_calls.clear();
    Bus().DispatchEvent("e");
    EXPECT_EQ(g_calls, "rc");
}

struct SelfRemover {
    EventManager* bus;
    std::string seenName;
    void OnEvent(const std::string& name, const std::any&) {
        // A handler built anew from the same object and method matches the registered one, so a
        // listener need not keep the handler it was added with.
        bus->RemoveListener(name, MakeEventHandler(this, &SelfRemover::OnEvent));
        seenName = name;  // the name must outlive the removal of its entry
    }
};

TEST_F(EventBus, LastListenerRemovingItselfMidDispatch) {
    SelfRemover s{&Bus(), {}};
    Bus().AddListener(EventConfig::AnewInitialized, MakeEventHandler(&s, &SelfRemover::OnEvent));
    Bus().DispatchEvent(EventConfig::AnewInitialized, 0);
    EXPECT_EQ(s.seenName, "AnewInitialized");
    EXPECT_FALSE(Bus().HasEvent(EventConfig::AnewInitialized));
}

TEST_F(EventBus, AThrowingListenerStopsTheDispatchAndReachesTheCaller) {
    Bus().AddListener("e", H(a));
    Bus().AddListener("e",
                      OnEventHandler::Make(this, nullptr, [](const std::string&, const std::any&) {
                          throw std::runtime_error("listener failed");
                      }));
    Bus().AddListener("e", H(b));
    // The exception passes through DispatchEvent uncaught. a was called before it and b,
    // registered after the thrower, is not reached.
    EXPECT_THROW(Bus().DispatchEvent("e"), std::runtime_error);
    EXPECT_EQ(g_calls, "a");
}

struct SpawnSwitch : engine::Component {
    bool spawn = false;
    int calls = 0;
    void SetSpawnMonster(const std::string& name, const std::any& data) {
        ++calls;
        // A payload of another type yields null, so spawn keeps its last value. The call is
        // counted before this check.
        if (const bool* on = EventData<bool>(name, data, "SpawnSwitch")) spawn = *on;
    }
};

TEST_F(EventBus, ComponentListenersCheckThePayloadAndGoQuietWhenDestroyed) {
    auto* obj = world.CreateObject("controller");
    auto* sw = obj->AddComponent<SpawnSwitch>();
    Bus().AddListener(EventConfig::SetSpawnMonster,
                      MakeEventHandler(sw, &SpawnSwitch::SetSpawnMonster));
    Bus().DispatchEvent(EventConfig::SetSpawnMonster, true);
    EXPECT_TRUE(sw->spawn);

    engine::log::Capture capture;
    // std::any keeps the exact type, so the int 1 does not pass as a bool even though it would
    // convert to true.
    Bus().DispatchEvent(EventConfig::SetSpawnMonster, 1);
    EXPECT_TRUE(sw->spawn);
    EXPECT_TRUE(capture.HasError("SetSpawnMonster"));
    EXPECT_EQ(sw->calls, 2);

    // An owner that forgot to remove its listener: the call is skipped, nothing is touched.
    world.DestroyImmediate(obj);
    Bus().DispatchEvent(EventConfig::SetSpawnMonster, false);
    // The entry of a destroyed component stays listed until someone removes it. sw dangles by now,
    // so only the bus can be asked.
    EXPECT_EQ(Bus().ListenerCount(EventConfig::SetSpawnMonster), 1u);
}

}  // namespace
