/*
 * Works out gold amounts from the rows of the weapon table. The base price is the row's amount
 * with its unit; later prices come from multiplying it, and the sale price from dividing it, so
 * purchases never raise what a sale brings. The current price is the one kept in Prefs, with the
 * base price standing in while that text is empty.
 */
#include "game/data/WeaponGold.h"

#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"

#include <string>

namespace vantrel {

namespace {

// A divisor, not a fraction.
constexpr float kSaleShare = 10.0f;

}  // namespace

GoldCount BasePrice(const ZuanShiGouMai& row) {
    return GoldCount(static_cast<float>(row.JinBiGouMai), row.GouMaiDanWei);
}

GoldCount BasePrice(int weaponLevel) {
    const ZuanShiGouMai* row = GameAllData::Instance().FindZuanShiGouMai(weaponLevel);
    return row ? BasePrice(*row) : GoldCount(0.0f, 0);
}

GoldCount PriceAfterPurchase(const ZuanShiGouMai& row, const GoldCount& paid) {
    return paid * row.BeiShu;
}

GoldCount PriceAfterPurchases(const ZuanShiGouMai& row, int purchases) {
    GoldCount price = BasePrice(row);
    // With a base of 100 and a factor of 2, three purchases give 200, 400, then 800. A count of
    // zero or less leaves the base price.
    for (int i = 0; i < purchases; ++i) price = PriceAfterPurchase(row, price);
    return price;
}

GoldCount CurrentPrice(int weaponLevel) {
    const std::string stored = Prefs::GetWeaponGold(weaponLevel);
    // Prices are stored at start-up; a level never stored costs its base price.
    if (stored.empty()) return BasePrice(weaponLevel);
    return GoldCount(stored);
}

GoldCount CurrentPrice(const ZuanShiGouMai& row) {
    const std::string stored = Prefs::GetWeaponGold(row.ZuanShiLv);
    if (stored.empty()) return BasePrice(row);
    return GoldCount(stored);
}

GoldCount SalePrice(const ZuanShiGouMai& row) {
    return BasePrice(row) / kSaleShare;
}

GoldCount SalePrice(int weaponLevel) {
    return BasePrice(weaponLevel) / kSaleShare;
}

GoldCount GoldPerSecond(const ZuanShiGouMai& row) {
    return GoldCount(static_cast<float>(row.MiaoChan), row.ChanChuDanWei);
}

}  // namespace vantrel
