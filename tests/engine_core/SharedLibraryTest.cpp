// Libraries opened when first needed: a missing one, or a missing function, leaves a reason
// instead of a crash, so the game can go on without sound or web.
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndSaysWhatIsMissing) {
    SharedLibrary none({"libvantrel-no-such-library.so.0"});
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.problem().find("libvantrel-no-such-library.so.0"), std::string::npos)
        << none.problem();
    EXPECT_EQ(none.Function<double(double)>("cos"), nullptr);

    SharedLibrary math({"libvantrel-no-such-library.so.0", "libm.so.6"});
    ASSERT_TRUE(math.ok()) << math.problem();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math.Bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    double (*missing)(double) = nullptr;
    EXPECT_FALSE(math.Bind(missing, "vantrel_no_such_function"));
    EXPECT_FALSE(math.ok());
    EXPECT_NE(math.problem().find("vantrel_no_such_function"), std::string::npos) << math.problem();
}

}  // namespace
}  // namespace engine
