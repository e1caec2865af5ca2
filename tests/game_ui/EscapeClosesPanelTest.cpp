// Esc closes the newest open panel the way its own close button does.
#include "game_ui/GameFixture.h"

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"

#include <chrono>

#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::GameWorld;

class EscapeClosesPanel : public ::testing::Test {
  protected:
    // Two panels with close buttons that say which of them was clicked: the check-in panel
    // keeps a hidden "close" of another form and a "buy" button before its live "Close"; the
    // push panel has no close button at all.
    void SetUp() override {
        auto button = [this](engine::GameObject& parent, const std::string& name, bool active) {
            engine::GameObject* obj = g.world.CreateObject(name, &parent);
            obj->AddComponent<engine::ui::Button>();
            obj->SetActive(active);
            return obj;
        };
        g.world.resources().RegisterTemplate("UI/CheckIn", [button](engine::GameObject& root) {
            button(root, "buy", true);
            engine::GameObject* hiddenForm = root.world().CreateObject("boxForm", &root);
            button(*hiddenForm, "close", true);
            hiddenForm->SetActive(false);
            engine::GameObject* window = root.world().CreateObject("window", &root);
            button(*window, "Close", true);
        });
        g.world.resources().RegisterTemplate("UI/PushSprite", [](engine::GameObject& root) {
            root.world().CreateObject("window", &root);
        });
        g.Start([] {
            Prefs::SetGuide(3);
            Prefs::SetOldLoginTime(GameFunc::NowTicks());  // no offline-earnings panel
        });
        ASSERT_TRUE(g.panels().OpenPanels().empty());
    }

    // Listens on the buttons of the open panel named `name`; a live close button destroys it,
    // as the panels' own close handlers do.
    void Listen(const std::string& name) {
        engine::GameObject* panel = g.panels().gameObject().Find(name);
        ASSERT_NE(panel, nullptr) << name;
        std::vector<engine::ui::Button*> buttons;
        panel->GetComponentsInChildren(buttons, true);
        for (engine::ui::Button* b : buttons) {
            const std::string label = name + "/" + b->gameObject().transform().parent()->name() +
                                      "/" + b->gameObject().name();
            b->onClick.AddListener([this, label, panel] {
                clicked.push_back(label);
                g.world.Destroy(panel);
            });
        }
    }

    void PressEscape() {
        g.world.input().QueueKey("Escape");
        g.Run(testing::kFrame);
    }

    GameWorld g;
    std::vector<std::string> clicked;
};

TEST_F(EscapeClosesPanel, NewestFirstThroughItsLiveCloseButtonAndAPanelWithoutOneStays) {
    g.panels().CheckIn();
    Listen("CheckIn");
    g.panels().PushSprite();
    ASSERT_EQ(g.panels().OpenPanels(), (std::vector<std::string>{"UI/CheckIn", "UI/PushSprite"}));

    PressEscape();  // the push panel has no way out the key could take: it stays
    EXPECT_EQ(g.panels().OpenPanels(), (std::vector<std::string>{"UI/CheckIn", "UI/PushSprite"}));
    EXPECT_TRUE(clicked.empty());

    g.world.Destroy(g.panels().gameObject().Find("PushSprite"));
    g.Run(testing::kFrame);
    PressEscape();  // not "buy", not the hidden form's "close"
    EXPECT_EQ(clicked, (std::vector<std::string>{"CheckIn/window/Close"}));
    EXPECT_TRUE(g.panels().OpenPanels().empty());
}

TEST(EscapeOnOffline, PaysThePlainRewardAndNeverLosesIt) {
    // Two hours away with a soldier firing: the real offline panel opens at start.
    const int64_t now = 638'712'345'678'901'234;
    GameWorld g;
    GameFunc::SetFixedNowTicks(g.world, now);
    g.Start([&] {
        Prefs::SetGuide(3);
        Prefs::SetUserJB(GoldCount(0.0f, 0));
        Prefs::SetBoxHaveMan(11);
        Prefs::SetBoxWeaponLevel(11, 3);
        Prefs::SetOldLoginTime(now - Ticks(std::chrono::hours(2)).count());
    });
    g.Run(0.7f);
    ASSERT_EQ(g.panels().OpenPanels(), (std::vector<std::string>{"UI/OfflineRewards"}));
    const ZuanShiGouMai& row = GameAllData::Instance().GetZuanShiGouMaiData().at(3);
    const GoldCount plain =
        GoldCount(static_cast<float>(row.MiaoChan), row.ChanChuDanWei) * 3.0f * 120.0;
    g.world.input().QueueKey("Escape");
    g.Run(1.5f);  // the coins fly in
    EXPECT_TRUE(g.panels().OpenPanels().empty());
    EXPECT_TRUE(Prefs::UserJB().CompareGoldCount(plain))
        << Prefs::UserJB().ToShowString() << " after Esc, the plain reward is "
        << plain.ToShowString();
}

TEST_F(EscapeClosesPanel, OtherKeysAndAnEmptyStackCloseNothing) {
    g.panels().CheckIn();
    Listen("CheckIn");
    g.world.input().QueueKey("Return");
    g.Run(testing::kFrame);
    EXPECT_EQ(g.panels().OpenPanels(), (std::vector<std::string>{"UI/CheckIn"}));

    PressEscape();
    PressEscape();  // nothing left to close
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(g.panels().OpenPanels().empty());
}

}  // namespace
}  // namespace vantrel
