// `chipfall sim` across processes: shards run by GNU parallel, merged, give one run's figures;
// bad shard and merge arguments are refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = cf::test::CommandOutput;
using cf::test::TempDir;

const std::string kChipfall =
    std::string("'") + CHIPFALL_BINARY + "' --data '" + CHIPFALL_SOURCE_DATA_DIR + "'";
const std::string kLevel = std::string("'") + CHIPFALL_TEST_DATA_DIR + "/levels/samples/002.json'";

Outcome Sh(const std::string& line) {
    return cf::test::Capture(line + " 2>&1");
}

// The figures of a --json report that do not depend on the machine's speed.
nlohmann::json Figures(const std::string& out) {
    nlohmann::json j = nlohmann::json::parse(out);
    for (auto& level : j["levels"])
        level.erase("gameSecondsPerWallSecond");
    j.erase("speed");
    return j;
}

TEST(SimShards, FourShardsThroughGnuParallelMergeToTheTotalsOfOneRun) {
    const TempDir dir("shards");
    const std::string sim = kChipfall + " --seed 30 sim " + kLevel + " --plays 8 --threads 1";
    const Outcome one = Sh(sim + " --json");
    ASSERT_EQ(one.exitCode, 0) << one.out;

    const Outcome shards =
        Sh("parallel --will-cite --halt now,fail=1 -j 4 " + sim + " --shard {}/4 --plays-out " +
           (dir / "plays-{}.jsonl") + " ::: 1 2 3 4");
    ASSERT_EQ(shards.exitCode, 0) << shards.out;
    const Outcome merged =
        Sh(kChipfall + " sim --json --merge " + (dir / "plays-1.jsonl") + " " +
           (dir / "plays-2.jsonl") + " " + (dir / "plays-3.jsonl") + " " + (dir / "plays-4.jsonl"));
    ASSERT_EQ(merged.exitCode, 0) << merged.out;
    EXPECT_EQ(Figures(merged.out), Figures(one.out));

    // Plays on stdout: each shard's lines come whole, and the same plays as the files.
    const Outcome piped =
        Sh("parallel --will-cite -j 4 " + sim + " --shard {}/4 --plays-out - " + "::: 1 2 3 4 > " +
           (dir / "all.jsonl") + " && " + kChipfall + " sim --json --merge " + (dir / "all.jsonl"));
    ASSERT_EQ(piped.exitCode, 0) << piped.out;
    EXPECT_EQ(Figures(piped.out), Figures(one.out));
}

TEST(SimShards, BadShardsAndMergesAreRefused) {
    const TempDir dir("bad-merge");
    const Outcome write = Sh("printf '{\"level\": 1}\\n' > " + (dir / "bad.jsonl"));
    ASSERT_EQ(write.exitCode, 0);
    struct Case {
        std::string args, says;
    } cases[] = {
        {"sim 1 --shard 3/2 --plays-out x.jsonl", "--shard"},
        {"sim 1 --shard 0/2 --plays-out x.jsonl", "--shard"},
        {"sim 1 --shard 1/2", "--plays-out"},
        {"sim 1 --merge " + (dir / "bad.jsonl"), "LEVEL"},
        {"sim --merge " + (dir / "bad.jsonl"), "bad.jsonl:1:1: no \"seed\", \"bot\""},
        {"sim --merge " + (dir / "none.jsonl"), "none.jsonl"},
        {"sim 1 --plays-out " + (dir / "no/such/folder.jsonl"), "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = Sh(kChipfall + " " + c.args);
        EXPECT_EQ(o.exitCode, 2) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    }
}

// Where each figure of a table line ends, in characters.
std::vector<size_t> FigureEnds(const std::string& line) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) ends.push_back(i);
    return ends;
}

TEST(SimTable, TheFiguresOfALevelFileStandUnderTheirHeadings) {
    // A level file's path is longer than the level column used to be; a merge knows no speed.
    const TempDir dir("sim-table");
    const Outcome played =
        Sh(kChipfall + " sim " + kLevel + " 3 --plays 2 --threads 1 --plays-out " +
           (dir / "plays.jsonl") + " && " + kChipfall + " sim --merge " + (dir / "plays.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.out;
    std::vector<std::string> lines;
    std::istringstream in(played.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<size_t> heading;
    int rows = 0;
    for (const std::string& line : lines) {
        if (line.rfind("level ", 0) == 0) {
            heading = FigureEnds(line);
            continue;
        }
        if (line.find("plays ") != std::string::npos) continue;  // a table's closing line
        ASSERT_EQ(heading.size(), 7u) << line;
        // The name (a path with no spaces) is the first figure; the other six end under theirs.
        std::vector<size_t> ends = FigureEnds(line);
        ASSERT_EQ(ends.size(), heading.size()) << line;
        EXPECT_TRUE(std::equal(ends.begin() + 1, ends.end(), heading.begin() + 1)) << line << "\n"
                                                                                   << played.out;
        ++rows;
    }
    EXPECT_EQ(rows, 4) << played.out;
    EXPECT_EQ(lines.at(lines.size() - 2).back(), '-') << "a merged play's speed: " << played.out;
}

}  // namespace
