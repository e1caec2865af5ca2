#pragma once
// Gold that a total cannot hold yet. GoldCount addition keeps about six digits and drops an
// amount more than five digits smaller than the total, so a soldier earning 10 a second next to
// a million-K purse would earn nothing for ever. A purse carries every such remainder (and every
// cost too small to show) in double precision until together they move the total, so each
// soldier's output reaches the gold however large it has grown.
#include "game/core/GoldCount.h"

namespace vantrel {

class GoldPurse {
  public:
    // total + gain; whatever the returned total cannot hold is carried to the next call.
    GoldCount Add(const GoldCount& total, const GoldCount& gain);
    // total - cost, the same way; the result never falls below zero.
    GoldCount Sub(const GoldCount& total, const GoldCount& cost);

    // The carried amount (positive or negative), as mantissa and unit.
    double carried() const { return carry_; }
    int carriedUnit() const { return carryUnit_; }

  private:
    void Carry(double number, int unit);

    double carry_ = 0.0;
    int carryUnit_ = 0;
};

}  // namespace vantrel
