#pragma once
// The check a start runs before it opens the saved state: every table of the content folder
// read the way the game reads it. A table the game could not use would make the board restore
// drop weapons and the next save write them away, so a broken one stops the start instead.
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::content {

// The problems found in the content folder (ContentDir()), one line each, naming the table's
// file and, where there is one, the row and field; empty when every table is usable.
std::vector<std::string> CheckContent();

}  // namespace vantrel::content
