// The start-up figure counts from the kernel's start stamp of the process.
#include "desktop/ProcessAge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::desktop::StartTicksOf;

// Fields 3 to 21 of a real line, then the start time and what follows it.
const std::string kMiddle = " S 1 2 2 0 -1 4194560 1057 0 0 0 3 1 0 0 20 0 1 0 ";

TEST(ProcessAge, StartTimeIsFieldTwentyTwoCountedFromTheLastParenthesis) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<uint64_t> ticks;
    };
    const Case cases[] = {
        {"plain name", "4242 (vantrel)" + kMiddle + "1946253 40000 1000 18446744073709551615",
         1946253},
        {"name with spaces and parentheses", "7 (a) b (c d))" + kMiddle + "99 1 2", 99},
        {"start time last on the line", "7 (x)" + kMiddle + "123\n", 123},
        {"start time last, no newline", "7 (x)" + kMiddle + "123", 123},
        {"line cut before the field", "7 (x) S 1 2 3", std::nullopt},
        {"no command name", "7 x S 1 2", std::nullopt},
        {"not a number", "7 (x)" + kMiddle + "12a 5", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StartTicksOf(c.line), c.ticks) << c.name;
}

// Each test runs in a process of its own: a wrong clock or tick unit is off by far more.
TEST(ProcessAge, ThisProcessStartedInThePastAndNotLongAgo) {
    const std::optional<double> age = engine::desktop::ProcessAgeSec();
    ASSERT_TRUE(age.has_value());
    EXPECT_GE(*age, 0.0);
    EXPECT_LT(*age, 600.0);
}

}  // namespace
