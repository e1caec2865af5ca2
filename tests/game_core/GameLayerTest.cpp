// The game's layers by name and which of them meet in the physics world.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameLayer.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Lookups work both ways and report a miss by value: an unknown name gives -1, a number without a
// name gives an empty string.
TEST(GameLayerTest, NamesResolveToTheSceneLayers) {
    EXPECT_EQ(GameLayer::NameToLayer("Monster"), 9);
    EXPECT_EQ(GameLayer::NameToLayer("Jinbi"), 14);
    EXPECT_EQ(GameLayer::NameToLayer("PostProcessing"), 8);
    EXPECT_EQ(GameLayer::NameToLayer("nope"), -1);
    EXPECT_EQ(GameLayer::LayerToName(12), "Combine");
    EXPECT_EQ(GameLayer::LayerToName(3), "");
    engine::log::Capture capture;
    // Each known name sets the bit of its layer, here 512 for 9 and 2048 for 11, so 2560 together.
    // The unknown name adds no bit and is logged instead of spoiling the mask.
    EXPECT_EQ(GameLayer::GetMask({"Monster", "nope", "Road"}), (1u << 9) | (1u << 11));
    EXPECT_TRUE(capture.HasError("no layer is named 'nope'"));
}

TEST(GameLayerTest, CollisionMatrixKeepsShotsAndWallsToTheirOwn) {
    engine::World world;
    auto& physics = world.AddSystem<engine::PhysicsWorld>();
    GameLayer::SetCollisionMatrix(physics);
    struct Pair {
        int a, b;
        bool meet;
    };
    using namespace GameLayer;
    // The table says which layers meet while the physics world stores which pairs are ignored,
    // hence the negation in the checks below.
    const Pair pairs[] = {
        {Bullet, Monster, true},    {Bullet, Road, true},   {Bullet, Bullet, false},
        {Bullet, Obstacle, false},  {Monster, Road, false}, {Monster, Monster, true},
        {Wall, Monster, true},      {Wall, Bullet, false},  {Wall, Combine, false},
        {Wall, Wall, false},        {Jinbi, Road, true},    {Combine, Default, true},
        {Monster, Obstacle, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(p.a, p.b), p.meet)
            << LayerToName(p.a) << " / " << LayerToName(p.b);
        // Asked again with the layers swapped, since a pair must give the same answer in either
        // order.
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(p.b, p.a), p.meet)
            << LayerToName(p.b) << " / " << LayerToName(p.a);
    }
}

}  // namespace
}  // namespace vantrel
