/*
 * Picks the content folder anew on each call, so a changed override counts from the next call on.
 */
#include "game/data/ContentDir.h"

#include <cstdlib>

namespace vantrel {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

std::filesystem::path ContentDir() {
    if (!Override().empty()) return Override();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VANTREL_CONTENT_DIR"); env && *env) return env;
    return VANTREL_CONTENT_DIR;
}

void SetContentDirOverride(const std::filesystem::path& dir) {
    Override() = dir;
}

}  // namespace vantrel
