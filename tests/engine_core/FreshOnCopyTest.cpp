/*
 * Checks what a copied component takes along and what it starts anew. Turret gets its fields from
 * a settings base, which a copy must carry over, and from a state base wrapped in FreshOnCopy,
 * which must come up at its defaults. Rig supplies the objects for both Instantiate tests, so a
 * handle can point inside the copied tree or outside it. Handles to the inside must move to the
 * copy's own child, while the outside one must stay as it was.
 */
#include "engine/core/FreshOnCopy.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Part : Component {};

struct TurretSettings {
    int range = 5;
    ObjectRef barrel;
    Ref<Part> sight;
    std::vector<ObjectRef> spares;
};
// Has a nonzero default and a move-only pointer, so neither plain zeroing nor a member-by-member
// copy would do for it.
struct TurretState {
    float cooldownSec = 1.5f;
    int shots = 0;
    ObjectRef target;
    std::unique_ptr<int> cache;
};
struct Turret : Component, TurretSettings, FreshOnCopy<TurretState> {};

// What a template or live object is copied with: a child with a part, and an outside object.
struct Rig {
    // Stays first: members are initialised in declaration order, and those below call into the
    // world.
    World world;
    GameObject* outside = world.CreateObject("outside");
    GameObject* root = world.CreateObject("turret");
    GameObject* barrel = world.CreateObject("barrel", root);
    Part* sight = barrel->AddComponent<Part>();
};

TEST(FreshOnCopy, ACopyCarriesTheSettingsReWiredAndStartsItsStateAfresh) {
    Rig rig;
    auto* t = rig.root->AddComponent<Turret>();
    t->range = 9;
    t->barrel = ObjectRef(rig.barrel);
    t->sight = Ref<Part>(rig.sight);
    t->spares = {ObjectRef(rig.barrel), ObjectRef(rig.outside)};
    t->cooldownSec = 0.25f;
    t->shots = 12;
    t->target = ObjectRef(rig.outside);
    t->cache = std::make_unique<int>(3);

    GameObject* copy = rig.world.Instantiate(*rig.root);
    const auto* c = copy->GetComponent<Turret>();
    GameObject* copiedBarrel = copy->Find("barrel");
    EXPECT_EQ(c->range, 9);
    EXPECT_EQ(c->barrel.Get(), copiedBarrel);
    EXPECT_EQ(c->sight.Get(), copiedBarrel->GetComponent<Part>());
    ASSERT_EQ(c->spares.size(), 2u);
    EXPECT_EQ(c->spares[0].Get(), copiedBarrel);
    EXPECT_EQ(c->spares[1].Get(), rig.outside);

    EXPECT_EQ(c->cooldownSec, 1.5f) << "the state's own default, not zero";
    EXPECT_EQ(c->shots, 0);
    EXPECT_FALSE(c->target);
    EXPECT_EQ(c->cache, nullptr);
    EXPECT_EQ(t->shots, 12) << "the original keeps its state";
}

TEST(FreshOnCopy, AssigningStateResetsItToItsDefaults) {
    FreshOnCopy<TurretState> a, b;
    a.shots = 4;
    b.shots = 7;
    b.cooldownSec = 0.0f;
    a = b;
    // Neither a's own 4 nor b's 7 survives: the assignment puts a back to 0 shots and 1.5 seconds.
    EXPECT_EQ(a.shots, 0);
    EXPECT_EQ(a.cooldownSec, 1.5f);
}

// A copy constructor that assigns its handles in its body instead of its initialiser list.
struct Assigner : Component {
    ObjectRef barrel;
    Ref<Part> sight;
    Assigner() = default;
    // The handles are made empty first and only then assigned, so the re-wiring has to catch
    // assignment as well as copy construction.
    Assigner(const Assigner& other) : Component(other) {
        barrel = other.barrel;
        sight = other.sight;
    }
};

TEST(FreshOnCopy, HandlesAssignedInACopyConstructorBodyArePointedAtTheCopy) {
    Rig rig;
    auto* a = rig.root->AddComponent<Assigner>();
    a->barrel = ObjectRef(rig.barrel);
    a->sight = Ref<Part>(rig.sight);
    GameObject* copy = rig.world.Instantiate(*rig.root);
    const auto* c = copy->GetComponent<Assigner>();
    EXPECT_EQ(c->barrel.Get(), copy->Find("barrel"));
    EXPECT_EQ(c->sight.Get(), copy->Find("barrel")->GetComponent<Part>());
}

}  // namespace
