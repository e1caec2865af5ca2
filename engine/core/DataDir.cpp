#include "engine/core/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

std::filesystem::path g_dataOverride;
std::filesystem::path g_configOverride;

std::filesystem::path Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeDir() {
    std::filesystem::path home = Env("HOME");
    if (!home.empty()) return home;
    // HOME can be missing under service managers; the password database still knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::filesystem::path Resolve(const std::filesystem::path& override, const char* ownVar,
                              const char* xdgVar, const char* homeDefault) {
    if (!override.empty()) return override;
    if (std::filesystem::path own = Env(ownVar); !own.empty()) return own;
    // The XDG rules say a relative value is invalid and must be ignored.
    if (std::filesystem::path xdg = Env(xdgVar); xdg.is_absolute()) return xdg / "vantrel";
    return HomeDir() / homeDefault / "vantrel";
}

}  // namespace

std::filesystem::path DataDir() {
    return Resolve(g_dataOverride, "VANTREL_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ConfigDir() {
    return Resolve(g_configOverride, "VANTREL_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

void SetDataDirOverride(const std::filesystem::path& dir) {
    g_dataOverride = dir;
}
void SetConfigDirOverride(const std::filesystem::path& dir) {
    g_configOverride = dir;
}

std::filesystem::path DefaultStorePath() {
    return DataDir() / "save.db";
}

}  // namespace engine
