#pragma once
// An amount of gold as a single-precision mantissa and a unit index: worth number x 1000^unit.
// Prices and outputs run from hundreds to 60+ digit amounts, far past any integer type, so all
// gold arithmetic of the game goes through these operators. The rounding is part of the game's
// balance (the simulator and the saved prices rely on it), so keep the float/double steps as
// they are.
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct GoldCount {
    float number = 0.0f;
    int unit = 0;

    GoldCount() = default;
    // Stores both unchanged, without normalising.
    GoldCount(float _number, int _unit) : number(_number), unit(_unit) {}
    // Reads the stored text form "number@unit"; throws std::invalid_argument naming the text
    // when it is malformed (a failing callback is logged by the engine and its operation stops).
    explicit GoldCount(std::string_view _all);

    // The stored text form; nullopt when the text is not "<int>@<int>".
    static std::optional<GoldCount> FromNumberPrefs(std::string_view text);
    // "{0}@{1}" from the mantissa truncated towards zero and the unit.
    std::string ToNumberPrefs() const;

    // Display form "123,456K" written into the caller's buffer, which is cleared first; the
    // returned reference is that buffer. Allocates nothing once the buffer has the capacity
    // (the short-string buffer already holds every normalised amount).
    const std::string& ToShowString(std::string& stringBuilder) const;
    std::string ToShowString() const;

    GoldCount operator+(const GoldCount& other) const;
    GoldCount operator-(const GoldCount& other) const;
    GoldCount operator*(float f) const;
    GoldCount operator*(double f) const;
    GoldCount operator/(float f) const;

    // this >= other.
    bool CompareGoldCount(const GoldCount& other) const;

    // Number of characters of the mantissa truncated to a 32-bit integer (sign included).
    static int DigitCount(float value);
    // Keeps the integer part of the mantissa at six digits or fewer.
    void Normalize();
};

// log10 of a positive amount; amounts pass any double's range, their logarithms do not.
double Log10(const GoldCount& g);

}  // namespace vantrel
