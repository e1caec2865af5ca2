// The play screen on every window shape: what a player needs stays on screen, below the
// advert banner's strip, follows a resize, and the lock icons take their taps.
#include "GameFixture.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardLayout.h"
#include "game/board/BoardSlots.h"
#include "game/board/PlayerPlatform.h"

#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

// Starts a whole game in each test, changes the window size and reads back where the interface
// lands in screen pixels. The order is the same throughout: set the size, run two frames so the
// game can react, call UpdateLayout, then read rectangles through ScreenRect or screenCenter. A
// rectangle read before UpdateLayout could still belong to the previous shape. The lock test goes
// one step further and feeds the measured centre back in as pointer input.
engine::ui::Rect ScreenRect(engine::GameObject* obj) {
    return obj->GetComponent<engine::ui::RectTransform>()->screenRect();
}

TEST(ScreenShapes, CountersStripLabelsAndBuyStayOnScreenBelowTheBannerThroughResizes) {
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        Prefs::SetBoxHaveMan(11);
        Prefs::SetBoxWeaponLevel(11, 2);
    });
    g.Run(1.0f);  // the soldier on 11 has landed with its weapon
    // The first shape comes back at the end, so a layout that carries something over from the
    // landscape sizes fails on its return to portrait.
    const std::vector<glm::ivec2> shapes = {{450, 800},   {600, 800},  {1024, 768},
                                            {1080, 2340}, {1280, 720}, {450, 800}};
    for (const glm::ivec2 screen : shapes) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        g.world.SetScreenSize(screen.x, screen.y);
        g.Run(2 * kFrame);
        engine::ui::UpdateLayout(g.world);
        // Screen y counts upwards, so the strip's lower edge is the height minus the strip: a
        // strip 50 high on an 800 high window would leave 750 as the limit.
        const float bannerBottom =
            static_cast<float>(screen.y) - engine::AdBannerRect(screen).height;
        // The ASSERT leaves just this lambda, so a missing object fails the test while the
        // remaining ones are still checked. The upper edges get half a pixel of slack for
        // rounding, the lower ones none.
        auto onScreen = [&](engine::GameObject* obj, const std::string& what, float top) {
            ASSERT_NE(obj, nullptr) << what;
            const engine::ui::Rect r = ScreenRect(obj);
            EXPECT_GE(r.min.x, 0.0f) << what;
            EXPECT_GE(r.min.y, 0.0f) << what;
            EXPECT_LE(r.max().x, static_cast<float>(screen.x) + 0.5f) << what;
            EXPECT_LE(r.max().y, top + 0.5f) << what;
        };
        onScreen(g.common().jinbiTrans.Get(), "gold counter", bannerBottom);
        onScreen(g.common().zsTrans.Get(), "diamond counter", bannerBottom);
        onScreen(g.hud().levelText.Get(), "level strip", bannerBottom);
        onScreen(&g.hud().buy->gameObject(), "buy button", bannerBottom);
        onScreen(g.HudChild("dowm/arsenal"), "arsenal button", bannerBottom);
        onScreen(g.world.Find("Comfort/top/settings"), "settings button", bannerBottom);
        onScreen(g.world.Find("Comfort/top/pause"), "pause button", bannerBottom);

        // Labels and locks sit over their positions for this shape.
        engine::Camera* cam = engine::Camera::Main(g.world);
        for (const int id : {11, 16, 17}) {
            const WeaponsPlatform* pos = SlotNumbered(g.board(), BoardLayout::Current(), id);
            // The anchor is two world units above the position, projected again with the camera as
            // it stands for this shape.
            const glm::vec3 p =
                cam->WorldToScreenPoint(pos->transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
            engine::GameObject* label = g.HudChild("levels/" + std::to_string(id));
            const glm::vec2 centre =
                label->GetComponent<engine::ui::RectTransform>()->screenCenter();
            EXPECT_NEAR(centre.x, p.x, 1.0f) << id;
            EXPECT_NEAR(centre.y, p.y, 1.0f) << id;
            onScreen(label, "label " + std::to_string(id), bannerBottom);
        }
    }
}

TEST(ScreenShapes, AShownRewardTipIsCentredOnTheScreen) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    for (const glm::ivec2 screen : {glm::ivec2{450, 800}, glm::ivec2{1024, 768}}) {
        g.world.SetScreenSize(screen.x, screen.y);
        g.Run(2 * kFrame);
        g.common().CreateTips1("SPEED", "tips1", "X 2");
        engine::ui::UpdateLayout(g.world);
        // The new tip is expected as the first child; the name check below catches any other child
        // in that place.
        engine::GameObject* tip = g.common().gameObject().transform().GetChild(0);
        ASSERT_TRUE(tip && tip->activeSelf() && tip->name().find("tips1") != std::string::npos);
        const glm::vec2 centre = tip->GetComponent<engine::ui::RectTransform>()->screenCenter();
        EXPECT_NEAR(centre.x, screen.x * 0.5f, 0.5f);
        EXPECT_NEAR(centre.y, screen.y * 0.5f, 0.5f);
        // Removed before the next shape, so child 0 is then the next tip and not this one.
        g.world.Destroy(tip);
    }
}

TEST(ScreenShapes, ALockIconTakesTheTapMeantForItsPosition) {
    GameWorld g;
    // An empty builder is enough for the panel to open and be listed by name.
    g.world.resources().RegisterTemplate("UI/UnlockPlay", [](engine::GameObject&) {});
    g.Start([] { Prefs::SetGuide(3); });
    g.world.SetScreenSize(600, 800);
    g.Run(2 * kFrame);
    engine::ui::UpdateLayout(g.world);
    engine::GameObject* lock = g.HudChild("levels/16/luck");
    ASSERT_TRUE(lock && lock->activeInHierarchy());
    const glm::vec2 at = lock->GetComponent<engine::ui::RectTransform>()->screenCenter();
    // Press and release fall in separate frames at one point, as in a real tap.
    g.world.input().QueuePress(at);
    g.Run(kFrame);
    g.world.input().QueueRelease(at);
    g.Run(kFrame);
    // The whole list is compared, so a tap that also opened another panel would fail.
    EXPECT_EQ(g.panels().OpenPanels(), (std::vector<std::string>{"UI/UnlockPlay"}));
}

}  // namespace
}  // namespace vantrel::testing
