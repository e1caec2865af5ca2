#pragma once
// What vantrel-sim writes: the CSV of the levels reached and an SVG chart of them.
#include "game/board/EconomySimulator.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::sim {

// Seconds as h:mm:ss.
std::string Clock(int seconds);
// level, seconds, time, purchases, gold: one row a level.
std::string CsvText(const std::vector<EconomySimulator::LevelReached>& levels);
std::string SvgText(const std::vector<EconomySimulator::LevelReached>& levels, int targetLevel,
                    unsigned seed);
// False (with an error-log line) when the file cannot be written.
bool WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace vantrel::sim
