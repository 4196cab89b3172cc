// `chipfall run` as a script calls it: the board of a level, built headless, as JSON.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/command_output.h"

namespace {

using Outcome = cf::test::CommandOutput;

Outcome Chipfall(const std::string& args) {
    return cf::test::Capture(std::string("'") + CHIPFALL_BINARY + "' " + args + " 2>/dev/null");
}

const std::string kData = std::string("--data '") + CHIPFALL_SOURCE_DATA_DIR + "' ";
// Sample levels of known layout, apart from the campaign, which changes as it is tuned.
const std::string kSamples = std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/samples/";

TEST(RunCommand, PrintsTheBuiltBoardTheSameForTheSameSeed) {
    Outcome a = Chipfall(kData + "run '" + kSamples + "005.json' --seed 42");
    Outcome b = Chipfall(kData + "run '" + kSamples + "005.json' --seed 42");
    Outcome c = Chipfall(kData + "run '" + kSamples + "005.json' --seed 43");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    auto j = nlohmann::json::parse(a.out);
    EXPECT_EQ(j["level"], 0);  // a level file outside the campaign
    EXPECT_EQ(j["result"], "playing");
    EXPECT_EQ(j["chips"].size(), 9u);
    EXPECT_EQ(j["chips"][8].get<std::string>().substr(0, 2), "..");  // weeds hold no chip
    EXPECT_EQ(j["blocks"][8], "WW00000WW");
    EXPECT_EQ(j["blocks"][4], "000BBB000");
    EXPECT_EQ(j["movesCount"], 30);
}

TEST(RunCommand, TakesALevelFile) {
    Outcome o = Chipfall(kData + "run '" + kSamples + "002.json'");
    ASSERT_EQ(o.exitCode, 0);
    auto j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["chips"][7].get<std::string>().substr(0, 3), "###");
    EXPECT_EQ(j["chips"][2].get<std::string>()[2], '#');  // a hole in the middle
}

TEST(RunCommand, BadLevelsExitTwo) {
    EXPECT_EQ(Chipfall(kData + "run 999").exitCode, 2);
    EXPECT_EQ(Chipfall(kData + "run /no/such/level.json").exitCode, 2);
    std::string bad = std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/broken/002.json";
    Outcome o = Chipfall(kData + "run '" + bad + "'");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.out.empty());
}

}  // namespace

namespace {

TEST(CheckCommand, ListsEveryBadLevelFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "chipfall-check-levels";
    fs::remove_all(dir);
    fs::copy(CHIPFALL_SOURCE_DATA_DIR, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "levels");
    fs::copy(fs::path(CHIPFALL_TEST_DATA_DIR) / "levels" / "broken", dir / "levels");
    Outcome o = Chipfall("check '" + dir.string() + "'");
    EXPECT_EQ(o.exitCode, 2);
    for (const char* file : {"002.json:4:12", "003.json:1:15", "004.json:1:20", "005.json:1:40"})
        EXPECT_NE(o.out.find(file), std::string::npos) << file << "\n" << o.out;
    EXPECT_EQ(o.out.find("001.json"), std::string::npos) << o.out;
    fs::remove_all(dir);
}

}  // namespace
