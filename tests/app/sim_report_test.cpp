// The designer's report: its figures are those of the plays it was drawn from, and every plot
// draws in a browser with no network.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cf::test::TempDir;

const std::string kChipfall =
    std::string("'") + CHIPFALL_BINARY + "' --data '" + CHIPFALL_SOURCE_DATA_DIR + "'";
// Eight plays of three levels with known results: 3 of 4 won, none won (one at its bound),
// both won (a time level).
const std::string kPlays = std::string("'") + CHIPFALL_TEST_DATA_DIR + "/sim/plays.jsonl'";

cf::test::CommandOutput Sh(const std::string& line) {
    return cf::test::Capture(line + " 2>&1");
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(SimReport, ItsFiguresAreThoseOfThePlays) {
    const TempDir dir("report-figures");
    const std::string out = "'" + (dir.path / "report").string() + "'";
    ASSERT_EQ(Sh(std::string("'") + CHIPFALL_SOURCE_TOOLS_DIR + "/sim_report.py' " + kPlays + " " +
                 out + " --campaign 3")
                  .exitCode,
              0);
    const nlohmann::json report = ReadJson(dir.path / "report" / "report.json");
    const nlohmann::json& levels = report["levels"];
    ASSERT_EQ(levels.size(), 3u);

    const nlohmann::json& first = levels[0];
    EXPECT_EQ(first["winRate"], 0.75);
    EXPECT_NEAR(first["interval95"][0].get<double>(), 0.3006, 1e-4);  // Wilson, 3 of 4
    EXPECT_NEAR(first["interval95"][1].get<double>(), 0.9544, 1e-4);
    EXPECT_EQ(first["stars"], nlohmann::json({1, 1, 1, 1}));
    EXPECT_EQ(first["scoreQuantiles"], nlohmann::json({400, 1000, 2000, 2000, 3000}));
    EXPECT_NEAR(first["meanAttempts"].get<double>(), 4.0 / 3, 1e-12);
    EXPECT_EQ(first["leftAtWin"], nlohmann::json({0, 5, 2}));
    EXPECT_EQ(first["progressAtLoss"], nlohmann::json({0.5}));
    EXPECT_EQ(first["best5"]["meanScore"], 3000);  // the one best play: won, the most score
    EXPECT_EQ(first["flags"], nlohmann::json::array());

    const nlohmann::json& second = levels[1];
    EXPECT_EQ(second["winRate"], 0);
    EXPECT_TRUE(second["meanAttempts"].is_null());
    EXPECT_EQ(second["best5"]["meanProgress"], 0.75);
    EXPECT_EQ(second["undecided"], 1);
    const std::string flags = second["flags"].dump();
    for (const char* flag :
         {"harder than its band", "hit the time bound", "never won", "harder than its neighbours"})
        EXPECT_NE(flags.find(flag), std::string::npos) << flags;

    EXPECT_EQ(levels[2]["limit"], "seconds");
    EXPECT_EQ(levels[2]["leftAtWin"], nlohmann::json({12.0, 3.0}));
    EXPECT_NE(levels[2]["flags"].dump().find("easier than its band"), std::string::npos);

    // The simulator's own table of the same plays agrees.
    const cf::test::CommandOutput merged =
        cf::test::Capture(kChipfall + " sim --json --merge " + kPlays);
    ASSERT_EQ(merged.exitCode, 0);
    const nlohmann::json table = nlohmann::json::parse(merged.out)["levels"];
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i]["winRate"], levels[i]["winRate"]);
        EXPECT_EQ(table[i]["meanStars"], levels[i]["meanStars"]);
        EXPECT_EQ(table[i]["meanScore"], levels[i]["meanScore"]);
        EXPECT_EQ(table[i]["scoreQuantiles"], levels[i]["scoreQuantiles"]);
    }
}

TEST(SimReport, EveryPlotDrawsInAHeadlessBrowserOffline) {
    const TempDir dir("report-browser");
    const fs::path report = dir.path / "report";
    const cf::test::CommandOutput made =
        Sh(kChipfall + " sim --merge " + kPlays + " --report '" + report.string() + "'");
    ASSERT_EQ(made.exitCode, 0) << made.out;
    ASSERT_TRUE(fs::exists(report / "index.html"));

    // A fresh profile, nothing fetched in the background; the sandbox refuses to run as root.
    const std::string browser =
        std::string("chromium --headless --disable-gpu --no-first-run ") +
        "--disable-background-networking --disable-component-update --disable-sync " +
        (geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
        (dir.path / "profile").string() + "' --virtual-time-budget=30000 --dump-dom 'file://" +
        (report / "index.html").string() + "' 2>/dev/null";
    const cf::test::CommandOutput page = cf::test::Capture(browser);
    ASSERT_EQ(page.exitCode, 0);
    // The campaign curve and one figure per level.
    EXPECT_NE(page.out.find("data-plots=\"4\" data-plots-drawn=\"4\""), std::string::npos)
        << page.out.substr(0, 2000);
}

}  // namespace
