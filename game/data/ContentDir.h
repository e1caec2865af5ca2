#pragma once
// Where the tables and the other content files come from: the override (--content), else
// $VANTREL_CONTENT_DIR, else the content folder the game was built with. A designer points
// the game at a copy of that folder to try tables without a rebuild.
#include <filesystem>

namespace vantrel {

std::filesystem::path ContentDir();
// An empty path clears the override.
void SetContentDirOverride(const std::filesystem::path& dir);

}  // namespace vantrel
