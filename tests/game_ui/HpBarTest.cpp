#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/monsters/MonsterBase.h"
#include "game/ui/HpBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The bar follows every change of the hit points, whichever side of the share changes:
// the hit points, the maximum, or both at once back to a share already shown.
TEST(HpBar, FillFollowsEachChangeOfHitPoints) {
    engine::World world;
    engine::GameObject* root = world.CreateObject("monster");
    auto* monster = root->AddComponent<Zombie>();
    monster->state = MonsterState::Move;
    auto* bar = root->AddComponent<HpBar>();
    auto* fill = root->AddComponent<engine::MeshRenderer>(engine::MeshShape::Quad,
                                                          glm::vec4(0.3f, 0.9f, 0.3f, 1.0f));
    fill->SetEnabled(false);
    bar->monster = engine::Ref<MonsterBase>(monster);
    bar->fill = engine::Ref<engine::MeshRenderer>(fill);
    bar->width = 2.0f;

    struct Case {
        std::string maxHp, hp;
        bool shown;
        float width;  // of the fill, when shown
    };
    const std::vector<Case> cases = {
        {"100", "100", false, 0.0f},  // unhurt: hidden
        {"100", "60", true, 1.2f},
        {"200", "60", true, 0.6f},  // the maximum alone changes
        {"100", "50", true, 1.0f},  // both change
        {"100", "100", false, 0.0f},
        {"100", "60", true, 1.2f},  // a share shown before
        {"1000000000000000000000000000000000000000000000000000000000000",
         "250000000000000000000000000000000000000000000000000000000000", true, 0.5f},
        {"100", "0", false, 0.0f},  // none left
    };
    for (const Case& c : cases) {
        monster->SetMaxHp(BigInt(c.maxHp));
        monster->SetHp(BigInt(c.hp));
        world.Step(0.02f);
        SCOPED_TRACE(c.hp + " of " + c.maxHp);
        EXPECT_EQ(fill->enabled(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(fill->meshScale().x, c.width, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace vantrel
