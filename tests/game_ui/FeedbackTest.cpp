// What the player is shown as gold moves: rising amounts over where it was earned or spent.
#include "GameFixture.h"

#include "game/ui/FloatingNumbers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(FloatingAmounts, PurchaseSaleAndEarningShowTheirAmounts) {
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        Prefs::SetBoxWeaponLevel(11, 3);
    });
    FloatingNumbers& floats = *FloatingNumbers::instance.Get();
    const GoldCount price = GameWorld::StoredPrice(1);
    Prefs::SetUserJB(price * 2.0f);
    g.hud().BuyWeapon(engine::ui::Text("1"));
    EXPECT_TRUE(Has(floats.LiveTexts(), "-" + price.ToShowString()));

    g.Slot(4).CreateWeapon(4);
    g.hud().InitJBMultiple(2);
    g.hud().SetDelect(true, 4);
    g.hud().DeestoryWeapon(g.Slot(4));
    EXPECT_TRUE(
        Has(floats.LiveTexts(), "+" + (GameWorld::BasePrice(4) / 10.0f * 2.0f).ToShowString()))
        << "the sale shows what it pays, multiplier included";

    // The soldier on position 11 lands, starts firing and earns every second.
    const ZuanShiGouMai& row = *GameAllData::Instance().FindZuanShiGouMai(3);
    const std::string earned =
        "+" +
        (GoldCount(static_cast<float>(row.MiaoChan), row.ChanChuDanWei) * 2.0f).ToShowString();
    bool seen = false;
    for (int i = 0; i < 45 * 6 && !seen; ++i) {
        g.world.Step(kFrame);
        seen = Has(floats.LiveTexts(), earned);
    }
    EXPECT_TRUE(seen) << "no " << earned << " over the soldier";

    // They rise and go; the labels are kept for the next ones.
    g.hud().JBTimeOver();
    for (int i = 0; i < 10; ++i) floats.ShowOnScreen("+1", FloatingNumbers::kGain, {100, 100});
    EXPECT_LE(floats.LiveCount(), 24u);
    g.Run(2.0f);
    const size_t labels = floats.gameObject().transform().childCount();
    for (int i = 0; i < 10; ++i) floats.ShowOnScreen("+1", FloatingNumbers::kGain, {100, 100});
    EXPECT_EQ(floats.gameObject().transform().childCount(), labels) << "faded labels are reused";
}

}  // namespace
}  // namespace vantrel::testing
