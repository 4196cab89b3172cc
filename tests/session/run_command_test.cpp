// `chipfall run` as a script calls it: the board of a level, built headless, as JSON.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace {

using Outcome = cf::test::CommandOutput;

// Only the binary's path is quoted here; `args` goes in as it stands, so callers put quotes round
// their own paths. Stderr is dropped, which leaves `out` with standard output alone, ready to be
// parsed as JSON.
Outcome Chipfall(const std::string& args) {
    return cf::test::Capture(std::string("'") + CHIPFALL_BINARY + "' " + args + " 2>/dev/null");
}

// The trailing space lets a subcommand be appended directly.
const std::string kData = std::string("--data '") + CHIPFALL_SOURCE_DATA_DIR + "' ";
// Sample levels of known layout, apart from the campaign, which changes as it is tuned.
const std::string kSamples = std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/samples/";

TEST(RunCommand, PrintsTheBuiltBoardTheSameForTheSameSeed) {
    Outcome a = Chipfall(kData + "run '" + kSamples + "005.json' --seed 42");
    Outcome b = Chipfall(kData + "run '" + kSamples + "005.json' --seed 42");
    // Only the seed differs from the two runs above, so a changed board shows that the seed
    // reaches the generator.
    Outcome c = Chipfall(kData + "run '" + kSamples + "005.json' --seed 43");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    // The exit code is asserted first because `parse` throws on text that is not JSON, such as the
    // empty output of a failed run.
    auto j = nlohmann::json::parse(a.out);
    EXPECT_EQ(j["level"], 0);  // a level file outside the campaign
    EXPECT_EQ(j["result"], "playing");
    EXPECT_EQ(j["chips"].size(), 9u);
    EXPECT_EQ(j["chips"][8].get<std::string>().substr(0, 2), "..");  // weeds hold no chip
    // The first two cells of this row are the ones whose chips read ".." above: the two grids line
    // up cell by cell.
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

// Three ways to fail share one exit code: a level number that cannot be loaded, a path that does
// not exist and a file with broken content. For the last, standard output must stay empty so that
// a script never takes a partial board for a result.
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

// Runs the check on a full copy of the game data in which only the levels are replaced by broken
// ones, so the reports come from the levels. Each is expected as file:line:column.
TEST(CheckCommand, ListsEveryBadLevelFile) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::path(testing::TempDir()) / ("chipfall-check-levels-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since `fs::copy` without an
    // overwrite option fails on a file that already exists.
    fs::remove_all(dir);
    fs::copy(CHIPFALL_SOURCE_DATA_DIR, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "levels");
    // Without the recursive option this copies just the files directly inside the folder, and it
    // creates `levels` anew, which is why the old one is removed first.
    fs::copy(fs::path(CHIPFALL_TEST_DATA_DIR) / "levels" / "broken", dir / "levels");
    Outcome o = Chipfall("check '" + dir.string() + "'");
    EXPECT_EQ(o.exitCode, 2);
    for (const char* file : {"002.json:4:12", "003.json:1:15", "004.json:1:13", "005.json:1:40"})
        EXPECT_NE(o.out.find(file), std::string::npos) << file << "\n" << o.out;
    // The folder also needs a level that passes: 001.json must not be named, so reporting every
    // file would fail here.
    EXPECT_EQ(o.out.find("001.json"), std::string::npos) << o.out;
    fs::remove_all(dir);
}

}  // namespace

namespace {

const std::string kUnbuildable = std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/unbuildable/";

// Level data that `run` cannot build: check finds each fault, naming the file and the cell,
// in a data folder as well as in a level file of its own.
TEST(CheckCommand, FindsWhatKeepsABoardFromBeingBuilt) {
    namespace fs = std::filesystem;
    const std::vector<std::string> files = {"branch_on_hole", "coloured_powerup_on_stone"};
    // One folder per process: two test runs at once on one machine must not share it.
    fs::path dir =
        fs::path(testing::TempDir()) / ("chipfall-check-unbuildable-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(CHIPFALL_SOURCE_DATA_DIR, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "levels");
    // The levels arrive one by one below, and copying a single file does not create its parent
    // folder.
    fs::create_directories(dir / "levels");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const std::string file = kUnbuildable + files[i] + ".json";
        EXPECT_EQ(Chipfall(kData + "run '" + file + "'").exitCode, 2);
        const Outcome o = Chipfall(kData + "check '" + file + "'");
        EXPECT_EQ(o.exitCode, 2);
        // Both fixtures have their fault at the same cell, so one expected position serves the
        // whole loop.
        EXPECT_NE(o.out.find(file + ": x 1, row 2: "), std::string::npos) << o.out;
        // The index becomes the level number: 0 gives 001.json and 1 gives 002.json. The
        // expectations after the loop rely on this order of `files`, and the fixed "00" prefix
        // suits up to nine of them.
        fs::copy(file, dir / "levels" / ("00" + std::to_string(i + 1) + ".json"));
    }
    const Outcome all = Chipfall("check '" + dir.string() + "'");
    EXPECT_EQ(all.exitCode, 2);
    for (const char* level :
         {"001.json: x 1, row 2: a branch", "002.json: x 1, row 2: the powerup"})
        EXPECT_NE(all.out.find(level), std::string::npos) << level << "\n" << all.out;
    fs::remove_all(dir);
}

// A board that can be built but hardly won is a warning: the text is printed, yet the exit code
// stays 0.
TEST(CheckCommand, WarnsOfThreeColoursOnALargeBoard) {
    const std::string file =
        std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/endless/three_colours_11x11.json";
    const Outcome o = Chipfall(kData + "check '" + file + "'");
    EXPECT_EQ(o.exitCode, 0) << o.out;
    EXPECT_NE(o.out.find("warning: " + file + ": cannot be won as it stands: 3 colours on a board"),
              std::string::npos)
        << o.out;
}

TEST(CheckCommand, TakesLevelFilesOrOneDataFolder) {
    const Outcome good =
        Chipfall(kData + "check '" + kSamples + "002.json' '" + kSamples + "005.json'");
    EXPECT_EQ(good.exitCode, 0) << good.out;
    EXPECT_NE(good.out.find("2 level files: ok"), std::string::npos) << good.out;
    // One good file does not hide a bad one: the exit code is 2 and the broken file is still
    // located by line and column.
    const Outcome broken = Chipfall(kData + "check '" + kSamples + "002.json' '" +
                                    CHIPFALL_TEST_DATA_DIR + "/levels/broken/002.json'");
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.out.find("broken/002.json:4:12"), std::string::npos) << broken.out;
    // A folder and a level file together are refused, although each is accepted alone.
    EXPECT_EQ(
        Chipfall(kData + "check '" + CHIPFALL_SOURCE_DATA_DIR + "' '" + kSamples + "002.json'")
            .exitCode,
        2);
}

}  // namespace
