/*
 * Does arithmetic, comparison and text conversion on amounts held as a float mantissa and a power
 * of 1000. Addition, subtraction and comparison first weigh both sides by digit count plus three
 * per unit, and scale to the smaller unit only when that leaves the outcome open. Freshly computed
 * results pass through Normalize, which shortens long mantissas but never raises short ones.
 * Stored text keeps whole mantissas only, while display text may first move a small one down a
 * unit.
 */
#include "game/core/GoldCount.h"

#include "game/core/GameFunc.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace vantrel {
namespace {

// Truncation towards zero that saturates at the 32-bit limits instead of being undefined.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the bound because a float cannot hold INT_MAX itself; from here up the cast would be
    // undefined.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// The table gives exact doubles for the common small exponents; std::pow covers the rest, negative
// ones included.
double Pow1000(int exponent) {
    static constexpr std::array<double, 8> kTable = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21};
    if (exponent >= 0 && exponent < static_cast<int>(kTable.size())) return kTable[exponent];
    return std::pow(1000.0, exponent);
}

int DigitsOf(int value) {
    int digits = value < 0 ? 2 : 1;  // the sign is a character too
    // Negating as unsigned keeps INT_MIN defined, since its magnitude does not fit an int.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

// In 64 bits: three digits per unit overflow an int from a unit of about 715 million up.
long long Magnitude(const GoldCount& g) {
    // 12K weighs 2 + 3 = 5, the same as 12,000 at unit 0.
    return GoldCount::DigitCount(g.number) + 3LL * g.unit;
}

bool ParseInt(std::string_view text, int& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but rejects a leading plus. Leftover characters, an empty part
    // or a value beyond int all fail below.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

GoldCount::GoldCount(std::string_view _all) {
    std::optional<GoldCount> parsed = FromNumberPrefs(_all);
    if (!parsed) {
        throw std::invalid_argument("gold amount \"" + std::string(_all) +
                                    "\" is not in the form <int>@<int>");
    }
    *this = *parsed;
}

std::optional<GoldCount> GoldCount::FromNumberPrefs(std::string_view text) {
    std::size_t at = text.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    int mantissa = 0;
    int unitIndex = 0;
    // The split is at the first '@', so "1@2@3" fails here because "2@3" is not a whole integer.
    if (!ParseInt(text.substr(0, at), mantissa) || !ParseInt(text.substr(at + 1), unitIndex)) {
        return std::nullopt;
    }
    return GoldCount(static_cast<float>(mantissa), unitIndex);
}

std::string GoldCount::ToNumberPrefs() const {
    // The fraction is lost in storage: 12.7 at unit 1 is written as "12@1".
    return std::to_string(TruncateToInt(number)) + "@" + std::to_string(unit);
}

const std::string& GoldCount::ToShowString(std::string& stringBuilder) const {
    stringBuilder.clear();
    // A mantissa below 1 reads in the unit below (0.5K shows as 500), so an amount that is
    // not zero never reads as "0K". The nudge keeps 0.7K from reading 699 through float noise.
    float shown = number;
    int shownUnit = unit;
    if (shownUnit > 0 && shown != 0.0f && std::fabs(shown) < 1.0f) {
        double lowered = shown;
        // 0.0005M goes to 0.5K and then to 500 at unit 0, where the loop has to stop.
        while (shownUnit > 0 && std::fabs(lowered) < 1.0) {
            lowered *= 1000.0;
            --shownUnit;
        }
        shown = static_cast<float>(lowered + lowered * 1e-6);
    }
    // Eleven characters hold any 32-bit integer with its sign, so the conversion cannot run out of
    // room.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), TruncateToInt(shown));
    (void)ec;
    stringBuilder.append(digits, end);
    // The comma goes before the last three digits; a minus sign is not a digit, so -123 stays
    // "-123" rather than "-,123".
    std::size_t signChars = digits[0] == '-' ? 1 : 0;
    if (stringBuilder.size() - signChars > 3) {
        stringBuilder.insert(stringBuilder.size() - 3, 1, ',');
    }
    GameFunc::AppendUnitLetter(stringBuilder, shownUnit);
    return stringBuilder;
}

std::string GoldCount::ToShowString() const {
    std::string text;
    ToShowString(text);
    return text;
}

int GoldCount::DigitCount(float value) {
    return DigitsOf(TruncateToInt(value));
}

void GoldCount::Normalize() {
    // An infinite mantissa (a product that overflowed) keeps ten saturated digits forever;
    // stop rather than loop.
    while (DigitCount(number) > 6 && std::isfinite(number) && unit < INT_MAX) {
        // 1,234,567 has seven digits and becomes 1234.567 one unit up. A minus sign counts as
        // well, so -123,456 is also divided.
        number /= 1000.0f;
        ++unit;
    }
}

GoldCount GoldCount::operator+(const GoldCount& other) const {
    // "big" means the larger unit, not necessarily the larger amount; the sum is formed in the
    // smaller unit.
    const GoldCount& big = unit < other.unit ? other : *this;
    const GoldCount& small = unit < other.unit ? *this : other;
    // 5M + 3 weighs 7 against 1 and stays 5M; 5M + 30 differs by just 5, so it is summed to
    // 5,000,030 and normalised to 5000.03K.
    if (Magnitude(big) - Magnitude(small) > 5) return big;
    float scaled = static_cast<float>(Pow1000(big.unit - small.unit) * big.number);
    GoldCount result(small.number + scaled, small.unit);
    result.Normalize();
    return result;
}

GoldCount GoldCount::operator-(const GoldCount& other) const {
    const long long d = Magnitude(*this) - Magnitude(other);
    // Digits alone decide here: 99 - 100 weighs 2 against 3 and gives zero.
    if (d < 0) return GoldCount(0.0f, 0);
    if (d > 5) return *this;
    GoldCount result;
    // Both sides are brought to the smaller unit, so 5K - 300 is worked out as 5000 - 300 = 4700
    // at unit 0.
    if (unit < other.unit) {
        float scaled = static_cast<float>(Pow1000(other.unit - unit) * other.number);
        result = GoldCount(number - scaled, unit);
    } else {
        float scaled = static_cast<float>(Pow1000(unit - other.unit) * number);
        result = GoldCount(scaled - other.number, other.unit);
    }
    result.Normalize();
    return result;
}

GoldCount GoldCount::operator*(float f) const {
    GoldCount result(number * f, unit);
    result.Normalize();
    return result;
}

GoldCount GoldCount::operator*(double f) const {
    // The factor is not narrowed first; the product is rounded to single precision once.
    GoldCount result(static_cast<float>(static_cast<double>(number) * f), unit);
    result.Normalize();
    return result;
}

GoldCount GoldCount::operator/(float f) const {
    GoldCount result = *this;
    // Stepping down a unit first keeps whole digits in the quotient: 1K / 4 gives 250 rather than
    // 0.25K. Unit 0 has nothing below it.
    if (result.unit > 0) {
        result.number *= 1000.0f;
        --result.unit;
    }
    result.number /= f;
    result.Normalize();
    return result;
}

bool GoldCount::CompareGoldCount(const GoldCount& other) const {
    const long long a = Magnitude(*this);
    const long long b = Magnitude(other);
    // Unequal weights settle it without scaling, which keeps the powers below small for ordinary
    // mantissas. 1000 at unit 0 and 1K both weigh 4, so they are scaled, and equality counts as
    // true.
    if (a != b) return a > b;
    if (unit < other.unit) {
        return number >= static_cast<float>(Pow1000(other.unit - unit) * other.number);
    }
    return other.number <= static_cast<float>(Pow1000(unit - other.unit) * number);
}

double Log10(const GoldCount& g) {
    // Adding the unit's three digits as a logarithm avoids ever forming the full amount: 5M gives
    // 0.699 + 6.
    return std::log10(static_cast<double>(g.number)) + 3.0 * g.unit;
}

}  // namespace vantrel
