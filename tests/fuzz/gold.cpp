// Gold amounts from text: the stored form "number@unit" and everything done with what it reads
// (display form, arithmetic, comparison, the stored form again).
#include "FuzzSupport.h"
#include "game/core/GoldCount.h"

#include <cstring>
#include <stdexcept>

using vantrel::GoldCount;

namespace {

void Exercise(const GoldCount& a, const GoldCount& b) {
    std::string shown;
    a.ToShowString(shown);
    (void)a.ToNumberPrefs();
    (void)(a + b).ToShowString();
    (void)(a - b).ToShowString();
    (void)(a * 1.08f).ToShowString();
    (void)(a * 3.5).ToShowString();
    (void)(a / 10.0f).ToShowString();
    (void)a.CompareGoldCount(b);
    GoldCount n = a;
    n.Normalize();
    (void)n.ToShowString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantrel_fuzz::QuietLogs();
    const std::string_view text = vantrel_fuzz::AsText(data, size);
    // The text forms.
    const auto parsed = GoldCount::FromNumberPrefs(text);
    try {
        const GoldCount thrown(text);
        Exercise(thrown, parsed.value_or(GoldCount(1.0f, 0)));
    } catch (const std::exception&) {
        // Refused by design: the engine logs what a component throws and that operation stops.
    }
    // The number form: any mantissa and unit, as a saved pair could hold them.
    if (size >= 2 * sizeof(float) + sizeof(int)) {
        float numbers[2];
        int unit = 0;
        std::memcpy(numbers, data, sizeof numbers);
        std::memcpy(&unit, data + sizeof numbers, sizeof unit);
        Exercise(GoldCount(numbers[0], unit), GoldCount(numbers[1], unit / 2));
        (void)GoldCount::DigitCount(numbers[0]);
    }
    return 0;
}
