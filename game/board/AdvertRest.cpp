/*
 * Converts a reward's worth and the current income into the seconds needed to earn a fixed
 * multiple of that worth, clamped to a range.
 */
#include "game/board/AdvertRest.h"

#include <algorithm>
#include <cmath>

namespace vantrel::advert_rest {

float RestSec(const GoldCount& worth, const GoldCount& incomePerSec, float shortestSec) {
    double rest = kLongestSec;
    // Subtracting logarithms divides worth by income without expanding either number: worth 100 at
    // 10 per second gives 3 * 10 = 30 seconds before clamping.
    if (incomePerSec.number > 0.0f)
        rest = worth.number > 0.0f
                   ? kEarningsPerReward * std::pow(10.0, Log10(worth) - Log10(incomePerSec))
                   : 0.0;
    return static_cast<float>(
        std::clamp(rest, static_cast<double>(shortestSec), static_cast<double>(kLongestSec)));
}

}  // namespace vantrel::advert_rest
