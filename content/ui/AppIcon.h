#pragma once
// The game's icon, drawn from the same generated art as the game: a level-12 weapon in gold on
// a dark rounded tile.
#include <cstdint>
#include <vector>

namespace vantrel::content {

// RGBA, top row first, size x size.
std::vector<uint8_t> DrawAppIcon(int size);

}  // namespace vantrel::content
