#pragma once
// Checked reads of saved values. A value that is absent reads as its default without a word;
// one of the wrong type or out of range (an edited file, an old version, a tester's --pref) is
// reported once per key and world on the error log, with the key and what was found, and
// reads as the default too, so one bad value never stops the component that reads it.
#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace vantrel::saved {

// Latest tick count a saved time stamp may hold: the last tick of the year 9999.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// Gold units a saved amount may carry: far beyond any play, and far from overflowing the
// digit sums the gold arithmetic makes of them.
inline constexpr int kMaxGoldUnit = 1'000'000;

int Int(engine::KeyValueStore& store, const std::string& key, int fallback, int lo, int hi);
// Finite floats only.
float Float(engine::KeyValueStore& store, const std::string& key, float fallback);
std::string Text(engine::KeyValueStore& store, const std::string& key, const std::string& fallback);
// A time stamp kept as decimal text, 0 to kMaxTicks.
int64_t Ticks(engine::KeyValueStore& store, const std::string& key, int64_t fallback);

// Reports `key` once (per world) as holding `found`, which `why` explains; for readers with
// checks of their own.
void ReportBad(const std::string& key, const std::string& found, const std::string& why,
               const std::string& instead);

}  // namespace vantrel::saved
