#include "game/data/Prefs.h"
#include "game/monsters/MonsterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// The balancing scene's switches live for the run only: set by its driver, never stored, and
// off again in a fresh world.
TEST(PrefsTestSwitches, TheBalancingDriverSetsThemForTheRunOnly) {
    {
        engine::World world;
        EXPECT_FALSE(Prefs::IsTastMonster());
        EXPECT_EQ(Prefs::IsTastfireRate(), 0.0f);
        engine::GameObject* obj = world.CreateObject("MonsterTest");
        world.Build([&] {
            auto* t = obj->AddComponent<MonsterTest>();
            t->fireRate = 2.5f;
            t->damage = 40.0f;
        });
        EXPECT_EQ(Prefs::Guide(), 6);  // saved when the driver is created
        world.Step(1.0f / 45.0f);
        EXPECT_TRUE(Prefs::IsTastMonster());
        EXPECT_EQ(Prefs::IsTastfireRate(), 2.5f);
        EXPECT_EQ(Prefs::IsTastdamage(), 40.0f);
        EXPECT_FALSE(world.store().HasKey("IsTastMonster"));
    }
    engine::World next;
    EXPECT_FALSE(Prefs::IsTastMonster());
    EXPECT_EQ(Prefs::IsTastdamage(), 0.0f);
}

}  // namespace
