/*
 * Checks which folder the engine uses for data and for settings, given an explicit override, its
 * own environment variable, the XDG variable and the home folder. Every folder kind is combined
 * with every precedence case, and ScopedEnv sets up the environment for each and restores it
 * afterwards. The last two tests cover the store file's path and a world that is given its own
 * config folder.
 */
#include "engine/core/DataDir.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // A nullopt removes the variable, which differs from setting it to an empty text. The name is
    // kept as a pointer, so it must outlive this object; the tests pass string literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    // Empty when the variable was not set before, in which case the destructor removes it.
    std::optional<std::string> old_;
};

struct Case {
    const char* name;
    std::optional<std::string> override, own, xdg;
    // Used as an index into the expected paths of the test, so both must keep the same order.
    enum Winner { kOverride, kOwn, kXdg, kHome } winner;
};

const Case kCases[] = {
    {"OverrideBeatsAll", "/o", "/own", "/xdg", Case::kOverride},
    {"OwnVariableBeatsXdg", std::nullopt, "/own", "/xdg", Case::kOwn},
    {"XdgGetsVantrelFolder", std::nullopt, std::nullopt, "/xdg", Case::kXdg},
    {"EmptyOwnVariableIsUnset", std::nullopt, "", "/xdg", Case::kXdg},
    {"NothingSetUsesHome", std::nullopt, std::nullopt, std::nullopt, Case::kHome},
    {"EmptyXdgUsesHome", std::nullopt, std::nullopt, "", Case::kHome},
    {"RelativeXdgIsIgnored", std::nullopt, std::nullopt, "rel/dir", Case::kHome},
};

struct Dir {
    const char* name;
    const char* ownVar;
    const char* xdgVar;
    const char* homeDefault;
    // The function under test, which lets one test body serve both folders.
    fs::path (*get)(const fs::path& override);
};

const Dir kDirs[] = {
    {"Data", "VANTREL_DATA_DIR", "XDG_DATA_HOME", "/home/t/.local/share/vantrel", engine::DataDir},
    {"Config", "VANTREL_CONFIG_DIR", "XDG_CONFIG_HOME", "/home/t/.config/vantrel",
     engine::ConfigDir},
};

class DirResolution : public ::testing::TestWithParam<std::tuple<Dir, Case>> {};

TEST_P(DirResolution, TakesTheFirstThatIsSet) {
    const auto& [dir, c] = GetParam();
    // A fixed home makes the default paths predictable on any machine.
    ScopedEnv home("HOME", "/home/t");
    ScopedEnv own(dir.ownVar, c.own);
    ScopedEnv xdg(dir.xdgVar, c.xdg);
    // The override and the engine's own variable name the folder itself, while the XDG one names a
    // parent that gets a vantrel folder inside.
    const fs::path expected[] = {"/o", "/own", "/xdg/vantrel", dir.homeDefault};
    EXPECT_EQ(dir.get(c.override.value_or("")), expected[c.winner]);
}

INSTANTIATE_TEST_SUITE_P(Order, DirResolution,
                         ::testing::Combine(::testing::ValuesIn(kDirs),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& param) {
                             // Gives names such as Data_OverrideBeatsAll; 2 folders times 7 cases
                             // make 14 tests.
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

TEST(DataDir, StoreFileLivesInTheDataDir) {
    EXPECT_EQ(engine::DefaultStorePath(engine::DataDir("/data/run7")),
              fs::path("/data/run7/save.db"));
}

TEST(DataDir, WorldReadsSettingsFromItsOwnConfigFolder) {
    // Set to a different path, so the first world shows that its option beats the environment and
    // the second that the environment still applies without one.
    ScopedEnv own("VANTREL_CONFIG_DIR", "/env/config");
    engine::WorldOptions given;
    given.configDir = "/run7/config";
    engine::World world(std::move(given));
    engine::World fromEnvironment;
    EXPECT_EQ(world.configDir(), fs::path("/run7/config"));
    EXPECT_EQ(fromEnvironment.configDir(), fs::path("/env/config"));
}

}  // namespace
