#pragma once
// Text assets for combat and monsters: the current world's registered text when there is
// one under the path (tests and tools register their own), else the shipped content file.
#include <optional>
#include <string>

namespace vantrel {

std::optional<std::string> LoadConfigText(const std::string& path);

// A number from "config/CombatTuning" by key, or fallback (with an error-log line naming the
// file and key) when the file or the key is missing or not a number.
double CombatTuning(const std::string& key, double fallback);

}  // namespace vantrel
