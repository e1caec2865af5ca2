// A recorded key must replay: every name the window can send is one a script may use.
#include "desktop/KeyboardNames.h"
#include "engine/core/KeyNames.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardNames, EveryKeyTheWindowNamesIsAScriptKeyName) {
    const std::vector<std::string> names = engine::desktop::AllKeyNames();
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) EXPECT_TRUE(engine::IsKeyName(name)) << name;
}

}  // namespace
