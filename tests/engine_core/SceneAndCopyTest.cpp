/*
 * Covers how objects get into a world and are found there: scene changes, lookup by path and tag,
 * templates and their copies, registered resources, random ranges and re-parenting. Marker serves
 * the scene and copy tests: it notes the value it held on waking, and its handles show where a
 * copy's references lead. A scene load takes effect when the frame ends, so those tests step the
 * world before they look. Templates are built by a registered callback and stay asleep;
 * Instantiate makes the live object.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Marker : Component {
    int value = 0;
    ObjectRef partner;
    Ref<Marker> peer;
    // Stays at -1 until Awake runs, then keeps the value the component had at that moment.
    int awakeValue = -1;
    void Awake() override { awakeValue = value; }
};

TEST(SceneLoad, NonSurvivorsGoAndTheNewSceneIsBuiltAtTheEndOfTheFrame) {
    World world;
    world.RegisterScene("a", [](World& w) { w.CreateObject("fromA"); });
    // The value is set after AddComponent has returned, so an awakeValue of 7 is possible only if
    // waking waits for the whole scene.
    world.RegisterScene(
        "b", [](World& w) { w.CreateObject("fromB")->AddComponent<Marker>()->value = 7; });
    world.LoadScene("a");
    world.Step(0.02f);
    EXPECT_EQ(world.ActiveScene(), "a");
    // Made by the test and not by the scene, but without the mark below it would go with the scene
    // all the same.
    GameObject* keeper = world.CreateObject("keeper");
    GameObject* keeperChild = world.CreateObject("kid", keeper);
    keeperChild->DontDestroyOnLoad();  // marks the root
    ObjectRef fromA(world.Find("fromA"));
    ASSERT_TRUE(fromA);

    world.LoadScene("b");
    EXPECT_TRUE(fromA);  // still there until the frame ends
    world.Step(0.02f);
    EXPECT_FALSE(fromA);
    // The child is still found under its root, so the tree survived as a whole.
    EXPECT_NE(world.Find("keeper/kid"), nullptr);
    GameObject* fromB = world.Find("fromB");
    ASSERT_NE(fromB, nullptr);
    EXPECT_EQ(fromB->GetComponent<Marker>()->awakeValue, 7);  // woke after the scene was built
}

TEST(SceneLoad, UnknownSceneIsReportedAndNothingIsDestroyed) {
    World world;
    log::Capture capture;
    GameObject* o = world.CreateObject("stays");
    ObjectRef ref(o);
    // The name is checked before anything is torn down: the old object must outlive both the
    // request and the frame.
    world.LoadScene("nowhere");
    world.Step(0.02f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(capture.HasError("Scene 'nowhere' is not registered"));
}

TEST(Find, ByNamePathAndTagSeesOnlyActiveObjects) {
    World world;
    GameObject* center = world.CreateObject("center");
    GameObject* boss = world.CreateObject("boss", center);
    boss->SetTag("Boss");
    GameObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    // From the world a path starts at a root object; from an object it starts at that object's
    // children.
    EXPECT_EQ(world.Find("center/boss"), boss);
    EXPECT_EQ(center->Find("boss"), boss);
    EXPECT_EQ(world.FindWithTag("Boss"), boss);
    EXPECT_EQ(world.Find("hidden"), nullptr);
    EXPECT_EQ(world.Find("center/nobody"), nullptr);
}

// Tagged objects are kept in an index; it must answer as a scan in creation order would.
TEST(Find, ByTagFollowsRetaggingCopiesAndDestructionInCreationOrder) {
    World world;
    GameObject* first = world.CreateObject("first");
    GameObject* second = world.CreateObject("second");
    GameObject* third = world.CreateObject("third");
    third->SetTag("Cam");
    second->SetTag("Cam");
    EXPECT_EQ(world.FindWithTag("Cam"), second) << "created earlier, tagged later";
    first->SetTag("Cam");
    EXPECT_EQ(world.FindAllWithTag("Cam"), (std::vector<GameObject*>{first, second, third}));

    first->SetTag("Other");
    second->SetActive(false);
    // First now has another tag and second is inactive, which leaves third. Second keeps its place
    // in the index while it is off.
    EXPECT_EQ(world.FindWithTag("Cam"), third);
    EXPECT_EQ(world.FindWithTag("Other"), first);

    // The copy takes the tag along and counts as created last.
    GameObject* copy = world.Instantiate(*third);
    world.DestroyImmediate(third);
    EXPECT_EQ(world.FindWithTag("Cam"), copy);
    second->SetActive(true);
    // Back on, second wins again, since it was created before the copy.
    EXPECT_EQ(world.FindWithTag("Cam"), second);
    // A rejected object does not end the search: it moves on to the next one with the tag.
    EXPECT_EQ(world.FindWithTag("Cam", [&](GameObject& o) { return &o != second; }), copy);
    EXPECT_EQ(world.FindWithTag("Untagged"), nullptr) << "every object left carries a tag";
    // An object that was given no tag answers to "Untagged".
    world.CreateObject("plain");
    EXPECT_EQ(world.FindWithTag("Untagged")->name(), "plain");
}

TEST(Copy, TemplateCopyReachesItsOwnPartsAndKeepsOutsideReferences) {
    World world;
    GameObject* outside = world.CreateObject("outside");
    world.resources().RegisterTemplate("Monster/Zombie", [&](GameObject& root) {
        GameObject* head = world.CreateObject("head", &root);
        auto* m = root.AddComponent<Marker>();
        m->value = 3;
        // One handle stays inside the template and one, on the head, leads out of it; a copy must
        // change the first and keep the second.
        m->partner = ObjectRef(head);
        auto* hm = head->AddComponent<Marker>();
        hm->partner = ObjectRef(outside);
        m->peer = Ref<Marker>(hm);
    });
    GameObject* tpl = world.resources().LoadTemplate("Monster/Zombie");
    ASSERT_NE(tpl, nullptr);
    // The name is the last part of the path.
    EXPECT_EQ(tpl->name(), "Zombie");
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(tpl->GetComponent<Marker>()->awakeValue, -1);  // templates never wake

    // glm::quat takes w first, so this is no rotation.
    GameObject* copy = world.Instantiate(*tpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    auto* m = copy->GetComponent<Marker>();
    // The fields were copied before the copy woke, so Awake already saw the 3.
    EXPECT_EQ(m->awakeValue, 3);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(m->partner.Get(), copy->Find("head"));
    EXPECT_EQ(m->peer.Get(), copy->Find("head")->GetComponent<Marker>());
    EXPECT_EQ(m->peer->partner.Get(), outside);
    EXPECT_EQ(world.resources().LoadTemplate("Monster/Zombie"), tpl);  // built once
}

TEST(Resources, TextByPathFolderListingAndMissingLoggedOnce) {
    World world;
    log::Capture capture;
    Resources& res = world.resources();
    res.RegisterText("config/Level", "[1,2]");
    res.RegisterTemplate("UI/Fire", [](GameObject&) {});
    res.RegisterTemplate("UI/Store", [](GameObject&) {});
    res.RegisterTemplate("Monster/Orc", [](GameObject&) {});
    EXPECT_EQ(res.LoadText("config/Level").value(), "[1,2]");
    // A folder gives its own templates only, so the orc is left out.
    auto ui = res.LoadTemplates("UI");
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_EQ(ui[0]->name(), "Fire");
    EXPECT_EQ(ui[1]->name(), "Store");
    EXPECT_FALSE(res.LoadText("config/Nope"));
    EXPECT_FALSE(res.LoadText("config/Nope"));
    EXPECT_EQ(res.LoadTemplate("UI/Nope"), nullptr);
    // The missing text was asked for twice but may be reported once. The filter skips the error
    // about the missing template.
    EXPECT_EQ(std::count_if(
                  capture.ErrorLines().begin(), capture.ErrorLines().end(),
                  [](const std::string& l) { return l.find("config/Nope") != std::string::npos; }),
              1);
}

// Whole numbers leave out the upper bound, while the float check lets it in.
TEST(Random, SameSeedSameNumbersAndRangesHold) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(0, 6);
        EXPECT_EQ(x, b.Range(0, 6));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
        const float f = a.Range(1.0f, 2.0f);
        EXPECT_EQ(f, b.Range(1.0f, 2.0f));
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty range gives back its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Transform, WorldPositionStaysWhenReparented) {
    World world;
    GameObject* parent = world.CreateObject("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* child = world.CreateObject("c");
    child->transform().SetPosition({10, 0, 5});
    // With true the world position is kept and the local one is worked out anew: 5 along world Z
    // becomes -5 along X under a parent turned by 90 degrees.
    child->transform().SetParent(parent, true);
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // With false the local position is kept instead. Without a parent, local and world position
    // are the same.
    child->transform().SetParent(nullptr, false);
    EXPECT_NEAR(glm::length(child->transform().position() - child->transform().localPosition()), 0,
                1e-5);
    // Forward of a 90 degree yaw points along +X.
    const glm::vec3 f = parent->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    // The parent stands at (10, 0, 0), so the target lies straight along -Z.
    parent->transform().LookAt({10, 0, -10});
    EXPECT_NEAR(parent->transform().forward().z, -1, 1e-5);
}

}  // namespace
