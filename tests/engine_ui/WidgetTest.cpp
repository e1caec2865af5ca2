/*
 * Checks images, canvas scaling, rect placement, toggles and sliders through the values they leave
 * behind: draw list items, screen rects, Transform positions and listener calls. Each test builds
 * its own fixture world, so nothing carries over between them. Tests that set fields or move
 * widgets directly run UpdateLayout or CollectDrawList before reading results, while the control
 * test sends pointer input, which is handled as the world steps.
 */
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::ui::test {
namespace {

// Returns the first item whose object has this name, or null if it was not drawn. The pointer goes
// into the vector, so look the item up again after the vector is refilled.
const UiDrawItem* ItemOf(const std::vector<UiDrawItem>& items, const std::string& name) {
    for (const UiDrawItem& i : items)
        if (i.object->name() == name) return &i;
    return nullptr;
}

TEST(UiImage, FillAmountIsClampedAndReachesTheDrawList) {
    UiFixture s;
    Image* bar = s.Panel("fill", s.canvas, {400, 20});
    bar->type = Image::Type::Filled;
    // The last row matters because NaN fails every ordered comparison, so an ordinary clamp would
    // let it through; it has to end up as 0.
    struct Case {
        float set, expect;
    } cases[] = {{0.44f, 0.44f},
                 {-0.5f, 0.0f},
                 {1.7f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        bar->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.expect) << c.set;
    }
    bar->SetFillAmount(0.66f);
    std::vector<UiDrawItem> items;
    CollectDrawList(s.world, items);
    const UiDrawItem* item = ItemOf(items, "fill");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->fillAmount, 0.66f);
    EXPECT_EQ(item->fillMethod, FillMethod::Horizontal);
    // The bar is 400 wide around x 360, so it starts at 160. The rect stays at full width although
    // the fill is 0.66: the amount travels beside it and does not shrink it.
    EXPECT_FLOAT_EQ(item->screenRect.min.x, 160.0f);
    EXPECT_FLOAT_EQ(item->screenRect.size.x, 400.0f);
}

TEST(UiImage, ColourCombinesGroupAlphaAndControlTint) {
    UiFixture s;
    GameObject* panel = CreateWidget(s.world, "panel", s.canvas, {400, 400});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = s.Panel("img", panel, {100, 100});
    img->SetColor({1.0f, 0.5f, 0.0f, 0.8f});
    auto* button = img->gameObject().AddComponent<Button>();
    Image* hidden = s.Panel("hidden", panel, {100, 100});
    // At alpha 0 the image is expected to be left out of the list altogether, not listed as a
    // transparent item.
    hidden->SetAlpha(0.0f);

    std::vector<UiDrawItem> items;
    CollectDrawList(s.world, items);
    const UiDrawItem* item = ItemOf(items, "img");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->color.g, 0.5f);
    // Own alpha 0.8 times group alpha 0.5; the enabled button's tint leaves both the green and the
    // alpha as they were.
    EXPECT_FLOAT_EQ(item->color.a, 0.4f);
    EXPECT_EQ(ItemOf(items, "hidden"), nullptr);

    button->SetInteractable(false);
    CollectDrawList(s.world, items);
    // The refill may have moved the items, so the earlier pointer cannot be reused. ItemOf takes
    // the first match, so an old item still in the vector would be found in place of the new one.
    item = ItemOf(items, "img");
    EXPECT_FLOAT_EQ(item->color.r, button->disabledColor.r);
    EXPECT_FLOAT_EQ(item->color.a, 0.8f * 0.5f * button->disabledColor.a);
    EXPECT_EQ(img->color(), glm::vec4(1.0f, 0.5f, 0.0f, 0.8f));  // own colour kept
}

TEST(UiImage, SpritesComeFromAtlasResourcesAndAMissingOneIsLoggedOnce) {
    UiFixture s;
    auto atlas = std::make_shared<SpriteAtlas>("SpritesWuqi");
    atlas->Add({"12", {80, 60}, {1, 0, 0, 1}, "weapon12"});
    s.world.resources().Register<SpriteAtlas>("SpritesWuqi", atlas);

    auto loaded = s.world.resources().Load<SpriteAtlas>("SpritesWuqi");
    // Compares the shared pointers: Load must hand back the registered atlas itself, not an equal
    // copy.
    ASSERT_EQ(loaded, atlas);
    Image* icon = s.Panel("icon", s.canvas, {10, 10});
    icon->SetSprite(*loaded, "12");
    icon->SetNativeSize();
    ASSERT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite()->pictureId, "weapon12");
    EXPECT_EQ(icon->gameObject().GetComponent<RectTransform>()->sizeDelta, glm::vec2(80, 60));

    // Starts capturing just before the failing lookups. Two requests for the same absent name must
    // clear the sprite and leave a single error line that names it.
    log::Capture capture;
    icon->SetSprite(*loaded, "99");
    icon->SetSprite(*loaded, "99");
    EXPECT_EQ(icon->sprite(), nullptr);
    EXPECT_EQ(capture.ErrorLines().size(), 1u);
    EXPECT_TRUE(capture.HasError("99"));
}

TEST(UiScaler, FitsTheReferenceOnWiderAndTallerScreens) {
    // The expected scales follow from the 720 x 1280 reference. Match 0 uses width (1536 / 720 =
    // 2.1333), match 1 uses height (2048 / 1280 = 1.6), and 0.5 takes the geometric mean: ratios 2
    // and 1 give 1.4142.
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {720, 1280, 0.0f, 1.0f},
        {1080, 1920, 0.0f, 1.5f},
        {1536, 2048, 0.0f, 2.1333333f},
        {1536, 2048, 1.0f, 1.6f},
        {1440, 1280, 0.5f, 1.4142135f},
        {720, 1600, 0.0f, 1.0f},  // taller phone: width decides, the extra height is canvas space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        UiFixture s;
        s.world.SetScreenSize(c.w, c.h);
        s.canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        // A bar pinned to the top edge and centred, 600 x 100 canvas units.
        GameObject* top = CreateWidget(s.world, "top", s.canvas, {600, 100}, {0, -50});
        auto* rt = top->GetComponent<RectTransform>();
        // Anchoring to the middle of the top edge makes the offset of -50 count from there. With a
        // height of 100, the bar's upper edge then meets the screen's at every scale.
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        // No frame is stepped here, so the layout must be run by hand before the scale and rects
        // are read.
        UpdateLayout(s.world);

        const Canvas* canvas = s.canvas->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        const Rect r = rt->screenRect();
        EXPECT_NEAR(r.max().y, static_cast<float>(c.h), 1e-2f);
        EXPECT_NEAR(r.center().x, c.w / 2.0f, 1e-2f);
        EXPECT_NEAR(r.size.x, 600.0f * c.scale, 1e-2f);
        // The Transform holds the same place: world position is screen pixels.
        EXPECT_NEAR(top->transform().position().y, c.h - 50.0f * c.scale, 1e-2f);
    }
}

TEST(UiRect, ATransformMoveIsKeptAsAnchoredPosition) {
    // Tweens move the Transform; the next layout must not snap the widget back.
    UiFixture s;
    GameObject* w = CreateWidget(s.world, "w", s.canvas, {100, 100}, {10, 20});
    UpdateLayout(s.world);
    // The first layout has already placed the Transform, so this is a move from a known spot. At
    // scale 1 the pixels equal canvas units: (10, 20) plus (5, -5) gives (15, 15), and the
    // centre's x becomes 360 + 15 = 375.
    w->transform().SetLocalPosition(w->transform().localPosition() + glm::vec3(5, -5, 0));
    UpdateLayout(s.world);
    EXPECT_EQ(w->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(15, 15));
    EXPECT_FLOAT_EQ(w->GetComponent<RectTransform>()->screenCenter().x, 375.0f);
}

TEST(UiControls, ToggleAndSliderFollowThePointerAndReportChanges) {
    UiFixture s;
    auto* toggle =
        s.Panel("push", s.canvas, {100, 100}, {0, 300})->gameObject().AddComponent<Toggle>();
    Image* check = s.Panel("check", &toggle->gameObject(), {50, 50});
    toggle->graphic = Ref<Graphic>(check);
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // The false keeps this change from the listeners; heard must later hold only the value from
    // the tap.
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(check->enabled());
    // The tap lands on the check mark, a child lying over the toggle, and must still reach the
    // toggle.
    s.Tap(UiFixture::kCentre + glm::vec2(0, 300));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(heard, std::vector<bool>{false});

    // Slider 400 wide centred: its left edge is at x 160.
    auto* slider = s.Panel("hp", s.canvas, {400, 40})->gameObject().AddComponent<Slider>();
    // The zero size leaves the fill's extent to its anchors, which the slider moves: a value of
    // 0.25 puts anchorMax.x at 0.25.
    GameObject* fill = CreateWidget(s.world, "fill", &slider->gameObject(), {0, 0});
    slider->fillRect = Ref<RectTransform>(fill->GetComponent<RectTransform>());
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f);
    // The press at x 260 is (260 - 160) / 400 = 0.25, the value already set, so the 0.75 can only
    // come from following the move to 460.
    s.Drag({260, 640}, {460, 640});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    slider->SetValue(5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

}  // namespace
}  // namespace engine::ui::test
