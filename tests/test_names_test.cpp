// Every parameterised test prints its parameter as text (a PrintTo beside the parameter's type,
// see support/param_names.h): one printed as its bytes shows heap addresses, which change from
// build to build, in the listing and in every failure message.

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestNames, EveryParameterPrintsAsText) {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            const char* param = test.value_param();
            if (!param) continue;
            EXPECT_EQ(std::string(param).find("-byte object <"), std::string::npos)
                << suite.name() << "." << test.name() << " needs a PrintTo for its parameter";
        }
    }
}

}  // namespace
