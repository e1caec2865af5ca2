// The advert over the window: what it draws, and which presses it keeps from the game.
#include "desktop/AdOverlayPass.h"
#include "engine/ads/FakeAdNetwork.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {
namespace {

constexpr float kFrame = 1.0f / 45.0f;

std::vector<std::string> Texts(const std::vector<ui::UiDrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items)
        if (item.kind == ui::UiDrawItem::Kind::Text) out.push_back(item.text);
    return out;
}

struct CoverCase {
    AdFormat format;
    float secondsLeft;
    std::vector<std::string> texts;
};

class Cover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Cover, NamesTheKindCountsWholeSecondsUpAndShowsTheClose) {
    const glm::ivec2 screen(450, 800);
    AdOverlay overlay;
    overlay.fullScreen = true;
    overlay.format = GetParam().format;
    overlay.secondsLeft = GetParam().secondsLeft;
    overlay.closeButton = AdCloseButtonRect(screen);
    const auto items = AdCoverItems(overlay, screen);
    EXPECT_EQ(Texts(items), GetParam().texts);

    // The first item covers the window and is nearly opaque; the "X" sits in the close button.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().screenRect.min, glm::vec2(0.0f));
    EXPECT_EQ(items.front().screenRect.size, glm::vec2(screen));
    EXPECT_GT(items.front().color.a, 0.9f);
    const auto x = std::find_if(items.begin(), items.end(),
                                [](const ui::UiDrawItem& i) { return i.text == "X"; });
    ASSERT_NE(x, items.end());
    const AdRect& b = overlay.closeButton;
    EXPECT_EQ(x->screenRect.center(), glm::vec2(b.x + b.width / 2, b.y + b.height / 2));
}

INSTANTIATE_TEST_SUITE_P(
    Adverts, Cover,
    ::testing::Values(CoverCase{AdFormat::Rewarded,
                                4.2f,
                                {"Rewarded advert", "5", "Watch to the end for the reward", "X"}},
                      CoverCase{AdFormat::Rewarded,
                                3.0f,
                                {"Rewarded advert", "3", "Watch to the end for the reward", "X"}},
                      CoverCase{AdFormat::Interstitial, 0.01f, {"Advert", "1", "X"}},
                      CoverCase{AdFormat::Interstitial, -0.5f, {"Advert", "0", "X"}}));

TEST(Cover, ABannerIsAStripAtItsRectAndNoCover) {
    const glm::ivec2 screen(450, 800);
    AdOverlay overlay;
    overlay.banner = true;
    overlay.bannerRect = AdBannerRect(screen);
    const auto items = AdBannerItems(overlay);
    ASSERT_FALSE(items.empty());
    const AdRect& r = overlay.bannerRect;
    // The first item is the banner's own ground; the sample advert stays inside it.
    EXPECT_EQ(items.front().screenRect.min, glm::vec2(r.x, r.y));
    EXPECT_EQ(items.front().screenRect.size, glm::vec2(r.width, r.height));
    for (const auto& item : items) {
        EXPECT_GE(item.screenRect.min.x, r.x - 1e-3f);
        EXPECT_GE(item.screenRect.min.y, r.y - 1e-3f);
        EXPECT_LE(item.screenRect.max().x, r.x + r.width + 1e-3f);
        EXPECT_LE(item.screenRect.max().y, r.y + r.height + 1e-3f);
    }
    EXPECT_TRUE(AdCoverItems(overlay, screen).empty());
    EXPECT_TRUE(AdBannerItems(AdOverlay{}).empty());
}

// A world on the test network with one rewarded advert that pays into `rewards`.
class PressRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeAdNetwork>();
        ads = fake.get();
        world.AddSystem<AdSystem>(world, std::move(fake));
        AdListener listener;
        listener.earnedReward = [this](const AdReward&) { ++rewards; };
        listener.closed = [this] { ++closes; };
        id = ads->Create(AdFormat::Rewarded, "r", std::move(listener));
        ads->Load(id);
        ads->Finish(id, true);
        world.Step(kFrame);
    }
    void OpenAdvert() {
        ads->Show(id);
        world.Step(kFrame);
        ASSERT_TRUE(CurrentAdOverlay(world).fullScreen);
    }
    // The pointer events the game saw in the next frame.
    std::vector<Input::EventKind> NextFrame() {
        world.Step(kFrame);
        std::vector<Input::EventKind> kinds;
        for (const auto& e : world.input().FrameEvents()) kinds.push_back(e.kind);
        return kinds;
    }
    glm::vec2 CloseButtonCentre() const {
        const AdRect b = AdCloseButtonRect(world.screenSize());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    World world;
    FakeAdNetwork* ads = nullptr;
    AdId id = 0;
    int rewards = 0, closes = 0;
    AdPressFilter pointer;
};

TEST_F(PressRouting, WithoutAFullScreenAdvertTheGameGetsTheWholeGesture) {
    pointer.Press(world, {100, 100});
    pointer.Move(world, {120, 100});
    pointer.Release(world, {120, 100});
    using K = Input::EventKind;
    EXPECT_EQ(NextFrame(), (std::vector<K>{K::Press, K::Move, K::Release}));
    // The close button's place is the game's own while no advert covers it.
    pointer.Press(world, CloseButtonCentre());
    EXPECT_EQ(NextFrame(), (std::vector<K>{K::Press}));
    EXPECT_EQ(closes, 0);
}

TEST_F(PressRouting, TheAdvertKeepsItsPressesAndOnlyTheCloseButtonEndsIt) {
    OpenAdvert();
    pointer.Press(world, {100, 100});
    pointer.Move(world, {150, 300});
    pointer.Release(world, {150, 300});
    EXPECT_TRUE(NextFrame().empty());
    EXPECT_TRUE(CurrentAdOverlay(world).fullScreen) << "a press beside the button closed it";

    pointer.Press(world, CloseButtonCentre());
    EXPECT_TRUE(pointer.holdingTakenPress());
    EXPECT_TRUE(NextFrame().empty());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0) << "closed early pays nothing";
    EXPECT_FALSE(CurrentAdOverlay(world).fullScreen);

    // The release of that press lands on the game once the advert is gone: it is still kept.
    pointer.Release(world, CloseButtonCentre());
    EXPECT_TRUE(NextFrame().empty());
    EXPECT_FALSE(pointer.holdingTakenPress());
    pointer.Press(world, {100, 100});
    EXPECT_EQ(NextFrame(), (std::vector<Input::EventKind>{Input::EventKind::Press}));
}

// The advert-for-gold offer played as a window player does: a tap on the HUD's offer, then the
// advert watched to its end or closed with its "X", every press through the window's filter.
TEST(AdvertForGold, WatchedPaysTwiceThePriceClosedEarlyPaysNothing) {
    for (const bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        vantrel::testing::GameWorld g;
        AdNetworkSettings settings;
        settings.defaults = {1.0f, 0.2f};
        g.world.AddSystem<AdSystem>(g.world, std::make_unique<SimulatedAdNetwork>(settings, 1));
        g.Start([] {
            vantrel::Prefs::SetGuide(3);
            vantrel::Prefs::SetUserJB(vantrel::GoldCount(0.0f, 0));
            vantrel::Prefs::SetOldLoginTime(vantrel::GameFunc::NowTicks());
        });
        g.Run(1.5f);  // the adverts load
        auto* offer = g.hud().adsJinbi.Get();
        ASSERT_TRUE(offer && offer->gameObject().activeInHierarchy());
        if (auto* events = ui::EventSystem::Current()) events->IsPointerOverUI();  // lays out
        const glm::vec2 at =
            offer->gameObject().GetComponent<ui::RectTransform>()->screenRect().center();
        const vantrel::GoldCount pays = g.hud().adsAddJinbi * 2.0f;
        ASSERT_NE(pays.ToNumberPrefs(), vantrel::GoldCount(0.0f, 0).ToNumberPrefs());

        AdPressFilter pointer;
        pointer.Press(g.world, at);
        g.Run(kFrame);
        pointer.Release(g.world, at);
        g.Run(0.5f);
        const AdOverlay overlay = CurrentAdOverlay(g.world);
        ASSERT_TRUE(overlay.fullScreen);
        ASSERT_EQ(overlay.format, AdFormat::Rewarded);
        if (closeEarly) {
            const AdRect& b = overlay.closeButton;
            pointer.Press(g.world, {b.x + b.width / 2, b.y + b.height / 2});
            g.Run(kFrame);
            pointer.Release(g.world, {b.x + b.width / 2, b.y + b.height / 2});
        }
        g.Run(8.0f);  // past the advert's end and the coins' flight
        EXPECT_FALSE(CurrentAdOverlay(g.world).fullScreen);
        EXPECT_EQ(vantrel::Prefs::UserJB().ToNumberPrefs(),
                  closeEarly ? vantrel::GoldCount(0.0f, 0).ToNumberPrefs() : pays.ToNumberPrefs());
    }
}

}  // namespace
}  // namespace engine::desktop
