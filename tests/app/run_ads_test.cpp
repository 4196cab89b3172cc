// `chipfall run` lists the channel bridge's calls of the run, so that a tester sees which ads a
// level would show.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace {

nlohmann::json RunLevel(const std::string& args) {
    const cf::test::CommandOutput o =
        cf::test::Capture(std::string("'") + CHIPFALL_BINARY + "' --data '" +
                          CHIPFALL_SOURCE_DATA_DIR + "' run " + args + " 2>/dev/null");
    EXPECT_EQ(o.exitCode, 0) << args;
    return o.exitCode == 0 ? nlohmann::json::parse(o.out) : nlohmann::json::object();
}

using Calls = std::vector<std::string>;

TEST(RunAds, TheSummaryListsTheBridgeCallsOfThePagesTheLevelShowed) {
    struct Case {
        const char* args;
        const char* result;
        Calls calls;
    };
    const Case cases[] = {
        // The first start asks for the privacy policy, which the headless player declines.
        {"1 --bot greedy --moves 1", "playing", {"showPrivacyPolicy"}},
        {"1 --bot greedy --until end --seed 3",
         "won",
         {"showPrivacyPolicy", "showBannerAd", "showInsertAd"}},
        // Out of moves (banner), then lost (banner and interstitial).
        {"60 --bot random --until end --seed 1",
         "lost",
         {"showPrivacyPolicy", "showBannerAd", "showBannerAd", "showInsertAd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const nlohmann::json j = RunLevel(c.args);
        EXPECT_EQ(j["result"], c.result);
        EXPECT_EQ(j["bridgeCalls"].get<Calls>(), c.calls);
    }
}

}  // namespace
