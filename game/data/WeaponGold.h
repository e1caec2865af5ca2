#pragma once
// The gold sums of the weapon table: what a level costs, sells for and earns. Every buyer,
// seller, earner and simulator goes through these, so a change to the rule is one change.
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"

namespace vantrel {

GoldCount BasePrice(const ZuanShiGouMai& row);
// The base price of a level in the loaded table; nothing for a level not in it.
GoldCount BasePrice(int weaponLevel);
// Each gold purchase of a level raises its next price by the row's factor.
GoldCount PriceAfterPurchase(const ZuanShiGouMai& row, const GoldCount& paid);
// The base price raised once for each of `purchases` earlier gold purchases.
GoldCount PriceAfterPurchases(const ZuanShiGouMai& row, int purchases);
// What a level costs now: its stored price, or its base price while none is stored; throws on
// a malformed stored value.
GoldCount CurrentPrice(int weaponLevel);
GoldCount CurrentPrice(const ZuanShiGouMai& row);
// A weapon sold brings a tenth of its base price.
GoldCount SalePrice(const ZuanShiGouMai& row);
GoldCount SalePrice(int weaponLevel);
// What a soldier with a weapon of this row earns each second it fires.
GoldCount GoldPerSecond(const ZuanShiGouMai& row);

}  // namespace vantrel
