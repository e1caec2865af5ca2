/*
 * Adds gains and costs to a gold total without losing what single precision rounds away. Each
 * amount first joins the double-precision carry; Add then applies the whole carry to the total and
 * keeps the difference between what was due and what the rounded total took in. The caller must
 * store the returned total, because the carry already reflects it.
 */
#include "game/core/GoldPurse.h"

#include <cmath>
#include <cstdlib>

namespace vantrel {
namespace {

double Pow1000(int exponent) {
    return std::pow(1000.0, exponent);
}

}  // namespace

void GoldPurse::Carry(double number, int unit) {
    if (!std::isfinite(number) || number == 0.0) return;
    if (carry_ == 0.0) {
        carry_ = number;
        carryUnit_ = unit;
    } else if (unit > carryUnit_) {
        // The carry moves to the larger unit: 500 at unit 0 plus 2K becomes 2.5K.
        carry_ = carry_ * Pow1000(carryUnit_ - unit) + number;
        carryUnit_ = unit;
    } else {
        carry_ += number * Pow1000(unit - carryUnit_);
    }
    // A large carry moves up a unit so the smallest gains still register against it.
    while (std::fabs(carry_) >= 1.0e6) {
        carry_ /= 1000.0;
        ++carryUnit_;
    }
}

GoldCount GoldPurse::Add(const GoldCount& total, const GoldCount& gain) {
    Carry(gain.number, gain.unit);
    if (carry_ == 0.0) return total;
    const double scale = Pow1000(carryUnit_ - total.unit);  // carry units in total units
    const double moved = carry_ * scale;
    // A carry too small or too large to express in the total's unit stays carried.
    if (moved == 0.0 || !std::isfinite(moved)) return total;
    const double exact = static_cast<double>(total.number) + moved;
    if (exact <= 0.0) {
        // Any cost beyond the total is dropped rather than kept as a debt against later gains.
        carry_ = 0.0;
        return GoldCount(0.0f, 0);
    }
    double number = exact;
    int unit = total.unit;
    // Units are moved in double precision, so narrowing to float happens once, on the final
    // mantissa.
    while (GoldCount::DigitCount(static_cast<float>(number)) > 6 && std::isfinite(number)) {
        number /= 1000.0;
        ++unit;
    }
    GoldCount result(static_cast<float>(number), unit);
    result.Normalize();
    // What the single-precision total took in; the rest stays carried.
    const double taken =
        static_cast<double>(result.number) * Pow1000(result.unit - total.unit) - total.number;
    // With 500,000K, a gain of 10 is below half a float step and stays carried. A second 10 rounds
    // the total up by 0.03125K, leaving a carry of about -11.25.
    carry_ = (moved - taken) / scale;
    if (std::fabs(carry_) < 1e-300) carry_ = 0.0;
    return result;
}

GoldCount GoldPurse::Sub(const GoldCount& total, const GoldCount& cost) {
    return Add(total, GoldCount(-cost.number, cost.unit));
}

}  // namespace vantrel
