// World placements are cached per transform; every change up the chain must reach them.
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using namespace engine;

namespace {

// The world matrix rebuilt from local values alone, with no cache involved.
glm::mat4 Uncached(const GameObject& o) {
    // The order matters: read right to left, a point is scaled first, then turned, then moved.
    const Transform& t = o.transform();
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                        glm::mat4_cast(t.localRotation()) *
                        glm::scale(glm::mat4(1.0f), t.localScale());
    // Climbs to the root, so for c under b under a the result is A * B * C.
    return t.parent() ? Uncached(*t.parent()) * m : m;
}

// Chains the quaternions instead of taking the rotation out of the matrix, because a scaled matrix
// no longer holds a pure rotation. Normalizing at each level keeps rounding errors from growing
// with depth.
glm::quat UncachedRotation(const GameObject& o) {
    const Transform& t = o.transform();
    return t.parent() ? glm::normalize(UncachedRotation(*t.parent()) * t.localRotation())
                      : t.localRotation();
}

// Takes the local values as given, so it shows that the cached world values agree with them, not
// that a setter stored the right numbers.
void ExpectFresh(const GameObject& o) {
    const Transform& t = o.transform();
    const glm::mat4 want = Uncached(o);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(t.localToWorld()[c][r], want[c][r], 1e-4f);
    const glm::vec3 p = t.position();
    // The fourth column of the matrix holds the translation.
    EXPECT_NEAR(glm::length(p - glm::vec3(want[3])), 0.0f, 1e-4f);
    // A quaternion and its negative are the same turn, so a dot product of either 1 or -1 is a
    // match.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), UncachedRotation(o))), 1.0f, 1e-5f);
    glm::vec3 scale = t.localScale();
    // The expected scale is the plain product of local scales up the chain, with rotation left
    // out: a at (2,2,2) above b and c at one gives (2,2,2).
    for (const GameObject* a = t.parent(); a; a = a->transform().parent())
        scale *= a->transform().localScale();
    EXPECT_NEAR(glm::length(t.lossyScale() - scale), 0.0f, 1e-5f);
}

TEST(TransformCache, WorldValuesFollowEveryChangeAboveThem) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b", a);
    GameObject* c = world.CreateObject("c", b);
    GameObject* d = world.CreateObject("d");
    b->transform().SetLocalPosition({1, 2, 3});
    c->transform().SetLocalPosition({0, 0, 4});
    d->transform().SetLocalPosition({-5, 0, 0});

    // The steps build on each other: each starts from the tree the one before left behind, so
    // reordering them changes what is tested.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"root moved",
         [&] {
             a->transform().SetPosition({3, 0, 0});
         }},
        {"middle turned",
         [&] {
             b->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"root scaled",
         [&] {
             a->transform().SetLocalScale({2, 2, 2});
         }},
        {"root turned",
         [&] {
             a->transform().Rotate({30, 0, 0});
         }},
        {"leaf under another root", [&] { c->transform().SetParent(d, true); }},
        {"new root moved",
         [&] {
             d->transform().Translate({0, 1, 0}, true);
         }},
        {"leaf back, local kept", [&] { c->transform().SetParent(b, false); }},
        {"middle cut loose", [&] { b->transform().SetParent(nullptr, true); }},
        {"leaf placed in world",
         [&] {
             c->transform().SetPositionAndRotation({7, 7, 7}, {});
         }},
        {"middle scaled",
         [&] {
             b->transform().SetLocalScale({1, 3, 1});
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        ExpectFresh(*c);  // fill the caches before the change
        step();
        ExpectFresh(*c);
        // The middle object is checked too, since while the leaf hangs under d a correct leaf says
        // nothing about b.
        ExpectFresh(*b);
    }
}

TEST(TransformCache, RewritingTheSameValueIsNoChangeAndWatchedTreesCountTheirOwn) {
    World world;
    GameObject* ui = world.CreateObject("ui");
    GameObject* button = world.CreateObject("button", ui);
    GameObject* monster = world.CreateObject("monster");
    ui->transform().Watch();
    button->transform().Watch();
    button->transform().SetLocalPosition({1, 2, 0});

    const TransformChanges& changes = world.transformChanges();
    // Copied by value, because the reference above keeps showing the live counts.
    const uint64_t all = changes.all, watched = changes.watched;
    button->transform().SetLocalPosition({1, 2, 0});
    // A world position has to pass through the parent and arrive at the same local value to count
    // as no change.
    button->transform().SetPosition(button->transform().position());
    button->transform().SetLocalRotation(button->transform().localRotation());
    EXPECT_EQ(changes.all, all);

    monster->transform().SetLocalPosition({0, 0, 1});
    EXPECT_EQ(changes.all, all + 1);
    EXPECT_EQ(changes.watched, watched) << "the 3D scene moving is not the UI's";

    // When "reordered" runs, button is still the only child of ui, so the call is expected to
    // count even though the order stays the same. The monster is not watched itself; joining a
    // watched tree is what counts.
    const std::pair<const char*, std::function<void()>> uiChanges[] = {
        {"moved",
         [&] {
             button->transform().SetLocalPosition({5, 5, 0});
         }},
        {"hidden", [&] { button->SetActive(false); }},
        {"child added", [&] { world.CreateObject("label", button); }},
        {"reordered", [&] { button->transform().SetAsFirstSibling(); }},
        {"reparented into it", [&] { monster->transform().SetParent(ui); }},
    };
    for (const auto& [name, change] : uiChanges) {
        const uint64_t before = changes.watched;
        change();
        // Only growth is required, as one operation may count more than once.
        EXPECT_GT(changes.watched, before) << name;
    }
}

}  // namespace
