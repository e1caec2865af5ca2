#include "game/core/WorldLink.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual const char* Name() const = 0;
};
struct First final : Greeter {
    const char* Name() const override { return "first"; }
};
struct Second final : Greeter {
    const char* Name() const override { return "second"; }
};

// The lower side must see nothing until the upper side is there, keep the first install
// when every waking object installs again, and lose the link with its world.
TEST(WorldLink, IsNullUntilInstalledKeepsTheFirstInstallAndDiesWithItsWorld) {
    {
        engine::World world;
        EXPECT_EQ(WorldLink<Greeter>::Of(world), nullptr);
        WorldLink<Greeter>::Install<First>(world);
        WorldLink<Greeter>::Install<Second>(world);
        ASSERT_NE(WorldLink<Greeter>::Of(world), nullptr);
        EXPECT_STREQ(WorldLink<Greeter>::Of(world)->Name(), "first");
    }
    engine::World next;
    EXPECT_EQ(WorldLink<Greeter>::Of(next), nullptr);
}

}  // namespace
