/*
 * Checks that several World objects can live in one process without reaching into each other,
 * through handles, the current world, copied references, services, per-world instances and change
 * counts. Each test builds a Pair, acts on one world and looks at the other, often destroying one
 * halfway by resetting its pointer. Creation order matters: outside a frame the newest living
 * world is the current one, which in a fresh Pair is sim. The service types write their
 * destruction to g_journal, which must point to a live vector before any of them is destroyed.
 */
#include "engine/core/World.h"
#include "engine/core/WorldInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Marker : Component {
    int value = 0;
    ObjectRef partner;
};

// Two worlds built alike: the same slots and serials in each, so a handle that resolved by
// slot and serial alone would land in the wrong one.
struct Pair {
    // Members are built in this order and destroyed in reverse, so sim is the newer world and goes
    // first.
    std::unique_ptr<World> game = std::make_unique<World>();
    std::unique_ptr<World> sim = std::make_unique<World>();
    // The returned pointer belongs to the world and dies with it.
    Marker* Make(World& w, int value) {
        auto* m = w.CreateObject("m")->AddComponent<Marker>();
        m->value = value;
        return m;
    }
};

TEST(WorldsSideBySide, HandlesResolveInTheirOwnWorldAndOutliveTheOther) {
    Pair p;
    const Ref<Marker> inGame = p.Make(*p.game, 1);
    const ObjectRef gameObj(&inGame->gameObject());
    const Ref<Marker> inSim = p.Make(*p.sim, 2);
    // The premise of the test: were index or serial to differ, the checks below would pass without
    // proving that handles tell worlds apart.
    ASSERT_EQ(inGame.handle().index, inSim.handle().index);
    ASSERT_EQ(inGame.handle().serial, inSim.handle().serial);

    EXPECT_EQ(inGame->value, 1);
    EXPECT_EQ(inSim->value, 2);
    EXPECT_EQ(World::Current(), p.sim.get()) << "outside a frame the newest world is current";

    p.sim.reset();
    EXPECT_EQ(inSim.Get(), nullptr);
    ASSERT_NE(inGame.Get(), nullptr) << "the game's handles stay valid when the other world dies";
    EXPECT_EQ(inGame->value, 1);
    EXPECT_EQ(gameObj.Get(), &inGame->gameObject());
    EXPECT_EQ(World::Current(), p.game.get());

    // A world made afterwards, with the dead one's slots, is not reached either.
    World later;
    Marker* fresh = p.Make(later, 3);
    EXPECT_EQ(inSim.Get(), nullptr);
    EXPECT_NE(Ref<Marker>(fresh).Get(), nullptr);
    // Stepping game while the newer world exists must leave its handles working.
    p.game->Step(0.02f);
    EXPECT_EQ(inGame->value, 1);
}

TEST(WorldsSideBySide, CallbacksSeeTheirOwnWorldAsCurrent) {
    struct Looker : Component {
        World* seen = nullptr;
        void Update() override { seen = World::Current(); }
    };
    Pair p;
    auto* gameLooker = p.game->CreateObject("look")->AddComponent<Looker>();
    auto* simLooker = p.sim->CreateObject("look")->AddComponent<Looker>();
    // The second round matters: it shows that game becomes current again for its own callbacks
    // after sim has had a frame.
    for (int i = 0; i < 2; ++i) {
        p.game->Step(0.02f);
        p.sim->Step(0.02f);
    }
    EXPECT_EQ(gameLooker->seen, p.game.get());
    EXPECT_EQ(simLooker->seen, p.sim.get());
    {
        World::Scope scope(*p.game);
        EXPECT_EQ(World::Current(), p.game.get());
    }
    EXPECT_EQ(World::Current(), p.sim.get());
}

TEST(WorldsSideBySide, CopyingInOneWorldRepointsOnlyItsOwnHandles) {
    Pair p;
    Marker* simMarker = p.Make(*p.sim, 2);
    GameObject* tpl = p.game->CreateObject("tpl");
    GameObject* child = p.game->CreateObject("child", tpl);
    auto* m = tpl->AddComponent<Marker>();
    // The template refers to an object inside its own tree, so the copy must refer to the matching
    // child in the copied tree, while the template keeps its own.
    m->partner = ObjectRef(child);
    GameObject* copy = p.game->Instantiate(*tpl);
    auto* copied = copy->GetComponent<Marker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->partner.Get(), copy->Find("child"));
    EXPECT_EQ(m->partner.Get(), child);
    EXPECT_EQ(simMarker->partner.Get(), nullptr);
}

// What a world holds one of: made on first use, each world its own, gone with its world after
// every object, newest first.
std::vector<std::string>* g_journal = nullptr;

struct Bus {
    explicit Bus(World& w) : world(&w) {}
    ~Bus() { g_journal->push_back("bus gone"); }
    World* world;
    int posts = 0;
};
struct Table {
    ~Table() { g_journal->push_back("table gone"); }
};
struct Poster : Component {
    void OnDestroy() override {
        // Needs the bus during teardown, so a world has to destroy its objects before its
        // services.
        world().Get<Bus>().posts++;
        g_journal->push_back("poster gone");
    }
};

TEST(WorldsSideBySide, EachWorldOwnsItsServicesUntilItsObjectsAreGone) {
    // Declared before the worlds so that it outlives them and can still take their last entries.
    std::vector<std::string> journal;
    g_journal = &journal;
    Pair p;
    Bus& gameBus = p.game->Get<Bus>();
    EXPECT_EQ(gameBus.world, p.game.get()) << "made with its world";
    EXPECT_EQ(&p.game->Get<Bus>(), &gameBus);
    // Find only looks and gives null when there is none, while Get creates the service.
    EXPECT_EQ(p.sim->Find<Bus>(), nullptr);
    // Table is made before Bus, so newest first means the bus goes before the table in the list
    // expected below.
    p.sim->Get<Table>();
    p.sim->Get<Bus>().posts = 7;
    p.sim->CreateObject("poster")->AddComponent<Poster>();

    p.sim.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"poster gone", "bus gone", "table gone"}));
    EXPECT_EQ(p.game->Find<Bus>(), &gameBus);
    EXPECT_EQ(gameBus.posts, 0) << "the other world's objects posted on their own bus";
    journal.clear();
    p.game.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"bus gone"}));
    g_journal = nullptr;
}

TEST(WorldsSideBySide, InstancesAndChangeCountsAreKeptPerWorld) {
    struct Hud : Component {};
    static WorldInstance<Hud> instance;
    Pair p;
    auto* gameHud = p.game->CreateObject("hud")->AddComponent<Hud>();
    // Assigned while sim is current, yet stored for game: the component's own world decides, not
    // the current one.
    instance = gameHud;
    EXPECT_EQ(instance.Get(), nullptr) << "the newest world has none yet";
    {
        World::Scope scope(*p.game);
        EXPECT_EQ(instance.Get(), gameHud);
    }
    auto* simHud = p.sim->CreateObject("hud")->AddComponent<Hud>();
    instance = simHud;
    EXPECT_EQ(instance.Get(), simHud);

    const uint64_t gameChanges = p.game->transformChanges().all;
    simHud->transform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(p.game->transformChanges().all, gameChanges);

    p.sim.reset();
    // With sim gone, game is current again and its entry is found without a new assignment.
    EXPECT_EQ(instance.Get(), gameHud);
}

}  // namespace
