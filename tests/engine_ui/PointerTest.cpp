#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::ui::test {
namespace {

// Two canvases: "hud" (order 0) with a big back panel, a smaller "card" on it and a
// non-target decoration over the card; "popup" (order 5, made first) with a window whose
// group stops raycasts in its lower half, and a hidden sheet.
struct OverlapScene : UiFixture {
    OverlapScene() {
        GameObject* popup = CreateCanvas(world, "popup", 5);
        Panel("window", popup, {200, 200}, {0, 300});
        GameObject* ghost = CreateWidget(world, "ghostGroup", popup, {720, 300}, {0, -400});
        ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        Panel("ghost", ghost, {720, 300});
        Panel("sheet", popup, {720, 1280})->gameObject().SetActive(false);

        // "hud" was made by the fixture before "popup" but sorts below it.
        Panel("back", canvas, {600, 1000});
        Image* card = Panel("card", canvas, {200, 200});
        Panel("badge", &card->gameObject(), {50, 50}, {75, 75});  // child: above the card
        Panel("deco", canvas, {300, 300})->SetRaycastTarget(false);
        AddWidget<Text>(world, "caption", canvas, {100, 40}, {0, -200})->SetText("x");
    }
};

TEST(UiPointer, FirstHitIsTheTopMostTargetAndNonTargetsAreTransparent) {
    OverlapScene s;
    struct Case {
        glm::vec2 offset;  // from the screen centre
        const char* hit;   // null: over nothing
    } cases[] = {
        {{0, 0}, "card"},        // deco above it is not a raycast target
        {{75, 75}, "badge"},     // a child is above its parent
        {{250, 0}, "back"},      // outside the card
        {{0, 300}, "window"},    // the higher canvas wins though it was made later
        {{0, -400}, "back"},     // the ghost group lets the pointer through
        {{0, -200}, "caption"},  // texts are targets by default
        {{350, 600}, nullptr},   // outside the back panel: only the bare canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        GameObject* hit = s.events.FirstHitAt(UiFixture::kCentre + c.offset);
        EXPECT_EQ(hit ? hit->name() : "(none)", c.hit ? c.hit : "(none)");
        EXPECT_EQ(s.events.IsOverUI(UiFixture::kCentre + c.offset), c.hit != nullptr);
    }
}

TEST(UiPointer, ChangesShowAtOnceAndPointerQueriesFollowScriptedInput) {
    OverlapScene s;
    GameObject* card = s.world.Find("ui/card");
    ASSERT_NE(card, nullptr);
    card->SetActive(false);
    EXPECT_EQ(s.events.FirstHitAt(UiFixture::kCentre)->name(), "back");
    s.world.Find("ui")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(s.events.IsOverUI(UiFixture::kCentre));

    s.world.input().QueueMove(UiFixture::kCentre + glm::vec2(0, 300));
    s.world.Step(0.02f);
    ASSERT_NE(s.events.FirstHit(), nullptr);
    EXPECT_EQ(s.events.FirstHit()->name(), "window");
    EXPECT_TRUE(s.events.IsPointerOverUI());
}

// The layout is kept between frames; each of these changes must still reach the next hit
// test, after a first query has laid the scene out.
TEST(UiPointer, KeptLayoutFollowsEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(OverlapScene&)> change;
        glm::vec2 at;     // screen point after the change
        const char* hit;  // null: over nothing
    } cases[] = {
        {"size field written",
         [](OverlapScene& s) {
             s.world.Find("ui/card")->GetComponent<RectTransform>()->sizeDelta = {400, 400};
         },
         UiFixture::kCentre + glm::vec2(150, 0), "card"},
        {"anchored position written",
         [](OverlapScene& s) {
             s.world.Find("ui/card")->GetComponent<RectTransform>()->anchoredPosition = {200, 0};
         },
         UiFixture::kCentre + glm::vec2(200, 0), "card"},
        {"group field written",
         [](OverlapScene& s) {
             s.world.Find("popup/ghostGroup")->GetComponent<CanvasGroup>()->blocksRaycasts = true;
         },
         UiFixture::kCentre + glm::vec2(0, -400), "ghost"},
        {"canvas order written",
         [](OverlapScene& s) { s.world.Find("popup")->GetComponent<Canvas>()->sortOrder = -1; },
         UiFixture::kCentre + glm::vec2(0, 300), "back"},
        {"hidden sheet shown",
         [](OverlapScene& s) { s.world.Find("popup")->transform().Find("sheet")->SetActive(true); },
         UiFixture::kCentre, "sheet"},
        {"panel added",
         [](OverlapScene& s) {
             s.Panel("late", s.world.Find("ui/card"), {20, 20});
         },
         UiFixture::kCentre, "late"},
        {"graphic switched off",
         [](OverlapScene& s) { s.world.Find("ui/card")->GetComponent<Image>()->SetEnabled(false); },
         UiFixture::kCentre, "back"},
        {"transform moved by hand",
         [](OverlapScene& s) {
             s.world.Find("ui/card")->transform().SetPosition(glm::vec3(UiFixture::kCentre, 0) +
                                                              glm::vec3(-200, 0, 0));
         },
         UiFixture::kCentre + glm::vec2(-200, 0), "card"},
        {"screen resized", [](OverlapScene& s) { s.world.SetScreenSize(360, 640); },
         UiFixture::kCentre * 0.5f, "card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlapScene s;
        s.world.Step(0.02f);
        ASSERT_NE(s.events.FirstHitAt(UiFixture::kCentre), nullptr);
        c.change(s);
        GameObject* hit = s.events.FirstHitAt(c.at);
        EXPECT_EQ(hit ? hit->name() : "(none)", c.hit ? c.hit : "(none)");
    }
}

// A change inside one canvas's tree lays out that canvas again and keeps the others' layout;
// hits on both still come out right.
TEST(UiPointer, EachCanvasIsLaidOutAgainOnlyForWhatItHolds) {
    struct Case {
        const char* name;
        std::function<void(OverlapScene&)> change;
        bool hud, popup;  // laid out again
    } cases[] = {
        {"a card on the hud moved",
         [](OverlapScene& s) {
             s.world.Find("ui/card")->transform().Translate({10, 10, 0});
         },
         true, false},
        {"a popup field written",
         [](OverlapScene& s) {
             s.world.Find("popup/window")->GetComponent<RectTransform>()->sizeDelta = {210, 210};
         },
         false, true},
        {"a label added to the popup",
         [](OverlapScene& s) {
             s.Panel("late", s.world.Find("popup"), {10, 10}, {300, 0});
         },
         false, true},
        {"the scene beside the UI moved",
         [](OverlapScene& s) {
             s.world.CreateObject("monster")->transform().Translate({1, 0, 0});
         },
         false, false},
        {"what both hang under moved",
         [](OverlapScene& s) {
             GameObject* holder = s.world.CreateObject("holder");
             s.canvas->transform().SetParent(holder);
             s.world.Find("popup")->transform().SetParent(holder);
             s.events.IsOverUI(UiFixture::kCentre);
             holder->transform().Translate({5, 0, 0});
         },
         true, true},
        {"screen resized", [](OverlapScene& s) { s.world.SetScreenSize(720, 1281); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlapScene s;
        s.world.Step(0.02f);
        const Canvas& hud = *s.canvas->GetComponent<Canvas>();
        const Canvas& popup = *s.world.Find("popup")->GetComponent<Canvas>();
        c.change(s);
        const uint64_t hudBefore = LayoutCache::Of(s.world).PassesOf(hud);
        const uint64_t popupBefore = LayoutCache::Of(s.world).PassesOf(popup);
        s.world.Step(0.02f);
        EXPECT_EQ(LayoutCache::Of(s.world).PassesOf(hud) > hudBefore, c.hud);
        EXPECT_EQ(LayoutCache::Of(s.world).PassesOf(popup) > popupBefore, c.popup);
        GameObject* card = s.events.FirstHitAt(UiFixture::kCentre + glm::vec2(-20, -20));
        GameObject* window = s.events.FirstHitAt(UiFixture::kCentre + glm::vec2(0, 300));
        EXPECT_EQ(card ? card->name() : "(none)", "card");
        EXPECT_EQ(window ? window->name() : "(none)", "window");
    }
}

struct ClickScene : UiFixture {
    int low = 0, high = 0;
    Button* lowButton = MakeButton("low", canvas, {200, 100}, {0, 0}, &low);
    Button* highButton = MakeButton("high", canvas, {200, 100}, {100, 0}, &high);
};

TEST(UiClick, AGroupLockedThroughItsFieldGreysAndStopsItsButtonNextFrame) {
    ClickScene s;
    auto* group = s.lowButton->gameObject().AddComponent<CanvasGroup>();
    s.world.Step(0.02f);
    const Graphic* look = s.lowButton->gameObject().GetComponent<Image>();
    EXPECT_EQ(look->tint(), s.lowButton->normalColor);
    group->interactable = false;
    s.world.Step(0.02f);
    EXPECT_EQ(look->tint(), s.lowButton->disabledColor);
    s.Tap(UiFixture::kCentre + glm::vec2(-60, 0));
    EXPECT_EQ(s.low, 0);
}

TEST(UiClick, GoesToTheTopMostButtonAndThroughItsLabel) {
    ClickScene s;
    AddWidget<Text>(s.world, "label", &s.lowButton->gameObject(), {200, 100})->SetText("buy");
    s.Tap(UiFixture::kCentre + glm::vec2(-50, 0));  // on the low button's label only
    s.Tap(UiFixture::kCentre + glm::vec2(50, 0));   // where both overlap
    EXPECT_EQ(s.low, 1);
    EXPECT_EQ(s.high, 1);
}

TEST(UiClick, APanelOnTopStopsTheClick) {
    ClickScene s;
    GameObject* popup = CreateCanvas(s.world, "popup", 1);
    s.Panel("cover", popup, {720, 1280});
    const glm::vec2 onLow = UiFixture::kCentre + glm::vec2(-80, 0);
    s.Tap(onLow);
    EXPECT_EQ(s.low, 0);
    popup->SetActive(false);
    s.Tap(onLow);
    EXPECT_EQ(s.low, 1);
}

TEST(UiClick, PressAndReleaseMustBeOnTheSameButton) {
    ClickScene s;
    s.world.input().QueuePress(UiFixture::kCentre + glm::vec2(-80, 0));
    s.world.Step(0.02f);
    EXPECT_TRUE(s.lowButton->pressed());
    s.world.input().QueueRelease(UiFixture::kCentre + glm::vec2(150, 0));
    s.world.Step(0.02f);
    EXPECT_FALSE(s.lowButton->pressed());
    EXPECT_EQ(s.low + s.high, 0);
}

TEST(UiClick, NotInteractableBlocksPointerAndScriptedClicks) {
    ClickScene s;
    s.lowButton->SetInteractable(false);
    s.Tap(UiFixture::kCentre + glm::vec2(-80, 0));
    EXPECT_FALSE(s.events.Click(s.lowButton->gameObject()));
    EXPECT_EQ(s.low, 0);
    EXPECT_EQ(s.lowButton->gameObject().GetComponent<Image>()->tint(), s.lowButton->disabledColor);

    // A group above switches every control below off; the button's own flag is untouched.
    s.lowButton->SetInteractable(true);
    s.canvas->AddComponent<CanvasGroup>()->interactable = false;
    s.Tap(UiFixture::kCentre + glm::vec2(-80, 0));
    EXPECT_FALSE(s.events.Click(s.highButton->gameObject()));
    EXPECT_EQ(s.low + s.high, 0);

    s.canvas->GetComponent<CanvasGroup>()->interactable = true;
    EXPECT_TRUE(s.events.Click(s.lowButton->gameObject()));
    s.Tap(UiFixture::kCentre + glm::vec2(-80, 0));
    EXPECT_EQ(s.low, 2);
}

// Clicks its button twice in one frame; the button's handler closes the button's panel.
struct DoubleClicker : Component {
    EventSystem* events = nullptr;
    GameObject* button = nullptr;
    bool first = false, second = false;
    void Update() override {
        if (!button) return;
        first = events->Click(*button);
        second = events->Click(*button);
        button = nullptr;
    }
};

TEST(UiClick, AButtonItsOwnClickClosedTakesNoSecondClickInTheSameFrame) {
    ClickScene s;
    GameObject* panel = &s.lowButton->gameObject();
    s.lowButton->onClick.AddListener([&] { s.world.Destroy(panel); });
    auto* clicker = s.world.CreateObject("clicker")->AddComponent<DoubleClicker>();
    clicker->events = &s.events;
    clicker->button = panel;
    s.world.Step(0.02f);
    EXPECT_TRUE(clicker->first);
    EXPECT_FALSE(clicker->second);
    EXPECT_EQ(s.low, 1);
}

TEST(UiClick, AClickThatOpensAPanelIsNotRepeatedIntoIt) {
    // Press and release arrive in one frame; the second tap in the same frame must see the
    // panel the first one opened.
    ClickScene s;
    GameObject* popup = CreateCanvas(s.world, "popup", 1);
    s.Panel("cover", popup, {720, 1280});
    popup->SetActive(false);
    s.lowButton->onClick.AddListener([popup] { popup->SetActive(true); });
    const glm::vec2 p = UiFixture::kCentre + glm::vec2(-80, 0);
    for (int i = 0; i < 2; ++i) {
        s.world.input().QueuePress(p);
        s.world.input().QueueRelease(p);
    }
    s.world.Step(0.02f);
    EXPECT_EQ(s.low, 1);
}

}  // namespace
}  // namespace engine::ui::test
