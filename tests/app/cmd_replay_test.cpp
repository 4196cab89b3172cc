// Replays: a run recorded and played again prints the same bytes, whatever its moves were, and a
// replay of data or a level that changed since is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/command_output.h"
#include "support/param_names.h"
#include "support/place_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = cf::test::CommandOutput;
using cf::test::TempDir;

// Records plays with --record or --keep-replays, runs them again with --replay and compares what
// is printed. Chipfall takes the data folder as an argument, because one test has to alter a copy
// of the game data between recording and replaying. Rewritten makes variants of a recorded file by
// editing its JSON, which serves both replays that must still work and replays that must be
// refused. Each test keeps its files in a temporary folder of its own, and a refusal is exit code
// 2 with a message that says why.
Outcome Chipfall(const std::string& data, const std::string& args) {
    return cf::test::Capture(std::string("'") + CHIPFALL_BINARY + "' --data '" + data + "' " +
                             args + " 2>&1");
}

// `args` is what follows `run`, without --record, which the test adds. `name` also goes into the
// name of the temporary folder, so it has to be fit for a path.
struct Recorded {
    const char* name;
    const char* args;
};
// Lets GoogleTest print a failing case by its name instead of its bytes.
void PrintTo(const Recorded& r, std::ostream* os) {
    *os << r.name;
}

class ReplayRoundTrip : public ::testing::TestWithParam<Recorded> {};

TEST_P(ReplayRoundTrip, PlaysAgainByteForByte) {
    const TempDir dir(std::string("replay-") + GetParam().name);
    const Outcome recorded =
        Chipfall(CHIPFALL_SOURCE_DATA_DIR,
                 std::string("run ") + GetParam().args + " --record " + (dir / "play.json"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    // Only the file is passed on: level, seed, gifts and moves must all come out of it. Anything
    // the recording failed to keep would show up as a difference in the output.
    const Outcome replayed =
        Chipfall(CHIPFALL_SOURCE_DATA_DIR, "run --replay " + (dir / "play.json"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_EQ(replayed.out, recorded.out);
}

// The cases differ in where moves come from: the command line, a bot, or both mixed with booster
// uses.
INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayRoundTrip,
    ::testing::Values(
        Recorded{"swaps", "3 --seed 4 --swap 1,1,up --swap 2,2,right --swap 3,3,left"},
        Recorded{"greedy_to_the_end", "5 --seed 7 --bot greedy --until end"},
        Recorded{"boosters_swaps_and_a_bot",
                 "3 --seed 2 --give spoon=1 --give shaker=1 --swap 1,1,up --booster spoon:3,3 "
                 "--booster shaker --bot random --moves 3"},
        Recorded{"lookahead", "9 --seed 6 --bot lookahead --moves 2"}),
    cf::test::ParamName());

TEST(Replay, TheSimulatorKeepsTheWorstPlaysOfEachLevel) {
    const TempDir dir("replay-sim");
    // Four plays on two threads, with a record of each in plays.jsonl and replays only of the
    // worst.
    const Outcome sim = Chipfall(CHIPFALL_SOURCE_DATA_DIR,
                                 "--seed 40 sim 5 --plays 4 --threads 2 --plays-out " +
                                     (dir / "plays.jsonl") + " --keep-replays " + (dir / "worst"));
    ASSERT_EQ(sim.exitCode, 0) << sim.out;
    std::map<uint64_t, nlohmann::json> records;
    std::ifstream in(dir.path / "plays.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json r = nlohmann::json::parse(line);
        // Keyed by seed, so the comparison does not depend on the order of the lines in the file.
        records[r["seed"].get<uint64_t>()] = r;
    }
    int kept = 0;
    for (const auto& file : fs::directory_iterator(dir.path / "worst")) {
        ++kept;
        const std::string name = file.path().filename().string();
        ASSERT_EQ(name.rfind("level-005-seed-", 0), 0u) << name;
        // The prefix "level-005-seed-" is 15 characters long, so the digits of the seed start at
        // index 15. stoull stops at the first character that is no digit, which leaves the file's
        // extension out.
        const uint64_t seed = std::stoull(name.substr(15));
        const Outcome replayed =
            Chipfall(CHIPFALL_SOURCE_DATA_DIR, "run --replay '" + file.path().string() + "'");
        ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
        const nlohmann::json summary = nlohmann::json::parse(replayed.out);
        // at() throws for a seed without a record, so a replay that belongs to no play of this
        // simulation fails the test instead of being compared with an empty value.
        EXPECT_EQ(summary["score"], records.at(seed)["score"]) << name;
        EXPECT_EQ(summary["result"], records.at(seed)["result"]) << name;
    }
    // Three of the four plays are kept, which shows that the simulator selects and does not simply
    // save everything.
    EXPECT_EQ(kept, 3);
}

TEST(Replay, AReplayOfChangedDataOrLevelIsRefused) {
    const TempDir dir("replay-stale");
    // The test changes the game data further down, so it works on a copy and leaves the source
    // tree as it is.
    fs::copy(CHIPFALL_SOURCE_DATA_DIR, dir.path / "data", fs::copy_options::recursive);
    fs::copy_file(std::string(CHIPFALL_TEST_DATA_DIR) + "/levels/samples/002.json",
                  dir.path / "level.json");
    const std::string data = (dir.path / "data").string();
    ASSERT_EQ(Chipfall(data, "run " + (dir / "level.json") + " --bot greedy --moves 2 --record " +
                                 (dir / "level.replay"))
                  .exitCode,
              0);
    ASSERT_EQ(Chipfall(data, "run 2 --bot greedy --moves 2 --record " + (dir / "campaign.replay"))
                  .exitCode,
              0);
    // The replay has to work before anything is changed; otherwise the refusals below would prove
    // nothing about the changes.
    ASSERT_EQ(Chipfall(data, "run --replay " + (dir / "level.replay")).exitCode, 0);

    {  // the level file gains a move
        std::ifstream in(dir.path / "level.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Both texts are 15 characters long. The search depends on the exact spelling in the
        // sample level: if it is not found, replace throws and the test fails.
        text.replace(text.find("\"moveCount\": 25"), 15, "\"moveCount\": 26");
        std::ofstream(dir.path / "level.json") << text;
    }
    Outcome o = Chipfall(data, "run --replay " + (dir / "level.replay"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.out.find("has changed since the replay was recorded"), std::string::npos) << o.out;

    // A line end after the JSON alters no value in it, yet the replay must be refused, so any
    // difference in the file's bytes counts. The campaign replay is used here because the other
    // one is already stale through its level file.
    std::ofstream(dir.path / "data" / "rules.json", std::ios::app) << "\n";
    o = Chipfall(data, "run --replay " + (dir / "campaign.replay"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.out.find("the game data has changed"), std::string::npos) << o.out;

    // The expected 1:24 is the place of the value, not of the field's name: in this line `"level"`
    // takes columns 15 to 21, the colon 22, the space 23, and the 3 stands at 24.
    std::ofstream(dir.path / "bad.replay") << "{\"format\": 1, \"level\": 3}";
    o = Chipfall(data, "run --replay " + (dir / "bad.replay"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.out.find("bad.replay:1:24: field 'level': expected a text"), std::string::npos)
        << o.out;

    // A replay brings its own level, so giving one as well is an error. This replay is stale by
    // now too, but the message expected is the one about the command line.
    o = Chipfall(data, "run 3 --replay " + (dir / "campaign.replay"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.out.find("LEVEL cannot be given"), std::string::npos) << o.out;
}

// A replay with the fields of this test's JSON changed, written beside it.
std::string Rewritten(const TempDir& dir, const std::string& from, const std::string& name,
                      const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(dir.path / from);
    nlohmann::json j = nlohmann::json::parse(in);
    change(j);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its name is handed back to a caller that runs chipfall on it.
    std::ofstream(dir.path / name) << j.dump(1);
    return dir / name;
}

TEST(Replay, AUseKeptStepByStepAndAFormatOneReplayPlayAsRecorded) {
    const TempDir dir("replay-steps");
    const std::string spoon = std::string(CHIPFALL_TEST_DATA_DIR) + "/boosters/spoon.json";
    // The reference: one spoon use given as a single booster move. Both variants below are made
    // from its file and must print exactly what it printed.
    const Outcome whole = Chipfall(CHIPFALL_SOURCE_DATA_DIR, "run '" + spoon +
                                                                 "' --give spoon=1 --booster "
                                                                 "spoon:2,2 --record " +
                                                                 (dir / "whole.json"));
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    // The player's way in the window: the bar's button, then a tap a second later.
    const std::string steps = Rewritten(dir, "whole.json", "steps.json", [](nlohmann::json& j) {
        // The press takes over the frame of the recorded use, and the target follows 60 frames
        // later. The output must be equal all the same, so the delay may not leak into the
        // summary.
        const long long frame = j["moves"][0]["frame"];
        j["moves"] = {{{"frame", frame}, {"press", "spoon"}},
                      {{"frame", frame + 60}, {"target", "spoon:2,2"}}};
    });
    const Outcome stepped = Chipfall(CHIPFALL_SOURCE_DATA_DIR, "run --replay " + steps);
    ASSERT_EQ(stepped.exitCode, 0) << stepped.out;
    EXPECT_EQ(stepped.out, whole.out);

    const std::string old =
        Rewritten(dir, "whole.json", "old.json", [](nlohmann::json& j) { j["format"] = 1; });
    // Only the format number is changed to 1. Comparing the output is enough, since an error text
    // would differ from the summary.
    EXPECT_EQ(Chipfall(CHIPFALL_SOURCE_DATA_DIR, "run --replay " + old).out, whole.out);
}

TEST(Replay, ARecordThatIsNotOursIsOneClearError) {
    const TempDir dir("replay-foreign");
    // A good replay to start from. Each case breaks it in one way, so the message can only be
    // about that change.
    ASSERT_EQ(Chipfall(CHIPFALL_SOURCE_DATA_DIR,
                       "run 3 --seed 4 --swap 1,1,up --record " + (dir / "play.json"))
                  .exitCode,
              0);
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* says;
    } cases[] = {
        {"newer", [](nlohmann::json& j) { j["format"] = 3; },
         "a replay of format 3, newer than this chipfall reads (up to 2)"},
        {"no_format", [](nlohmann::json& j) { j.erase("format"); }, "not a replay (no \"format\")"},
        {"unknown_move",
         [](nlohmann::json& j) {
             // The inner braces hold name and value pairs and so become a JSON object; the outer
             // list makes it an array with that single move. The other move cases are written the
             // same way.
             j["moves"] = {{{"frame", 3}, {"jump", "1,1"}}};
         },
         "with none of swap, booster, press, target, close"},
        {"shaker_target",
         [](nlohmann::json& j) {
             // The shaker is used without a cell, as in `--booster shaker` above, so it can never
             // be the target of a tap.
             j["moves"] = {{{"frame", 3}, {"target", "shaker"}}};
         },
         "a booster target \"shaker\" that is no spoon:X,Y"},
        {"unknown_press",
         [](nlohmann::json& j) {
             j["moves"] = {{{"frame", 3}, {"press", "hammer"}}};
         },
         "a press of \"hammer\", which is no booster"},
        {"unknown_field", [](nlohmann::json& j) { j["speed"] = 2; }, "unknown field 'speed'"},
        {"unknown_move_field",
         [](nlohmann::json& j) {
             j["moves"] = {{{"frame", 3}, {"swap", "1,1,up"}, {"fast", true}}};
         },
         "unknown field 'fast'"},
        {"two_kinds_in_a_move",
         [](nlohmann::json& j) {
             // Each of the two kinds is valid by itself; only having both in one move is the
             // error.
             j["moves"] = {{{"frame", 3}, {"swap", "1,1,up"}, {"press", "spoon"}}};
         },
         "a move with both swap and press"},
        {"frames_out_of_order",
         [](nlohmann::json& j) {
             // Frame 5 comes before frame 3. The message names the frame that breaks the order,
             // which is the later entry.
             j["moves"] = {{{"frame", 5}, {"swap", "1,1,up"}}, {{"frame", 3}, {"swap", "2,2,up"}}};
         },
         "move frames out of order at frame 3"},
        {"until", [](nlohmann::json& j) { j["until"] = "later"; }, "\"until\" is 'later'"},
        {"no_end", [](nlohmann::json& j) { j["maxSeconds"] = 0; }, "\"maxSeconds\" is not above 0"},
        {"negative_seed", [](nlohmann::json& j) { j["seed"] = -1; }, "field 'seed'"},
        {"missing_level", [](nlohmann::json& j) { j.erase("level"); }, "field 'level' is missing"},
        {"bad_gift", [](nlohmann::json& j) { j["give"] = {{"spoon"}}; },
         "a gift [\"spoon\"] that is no [ITEM, N]"},
        {"not_replayable",
         [](nlohmann::json& j) { j["notReplayable"] = "the store was opened at frame 90"; },
         "a play that cannot be replayed: the store was opened at frame 90"},
    };
    // Every variant is made from the untouched play.json and gets a file of its own, so the
    // changes do not add up from case to case.
    for (const auto& c : cases) {
        const Outcome o = Chipfall(
            CHIPFALL_SOURCE_DATA_DIR,
            "run --replay " + Rewritten(dir, "play.json", std::string(c.name) + ".json", c.change));
        EXPECT_EQ(o.exitCode, 2) << c.name;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << c.name << ": " << o.out;
        // Every problem names the file, the line and the column.
        EXPECT_TRUE(cf::test::NamesPlace(o.out, std::string(c.name) + ".json:", 2))
            << c.name << ": " << o.out;
    }
}

// Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here. The
// kind of file has to be checked without such a wait, or this test would hang instead of failing.
TEST(Replay, AFifoInTheReplaysPlaceIsRefusedWithoutWaiting) {
    const TempDir dir("replay-fifo");
    ASSERT_EQ(::mkfifo((dir.path / "play.json").c_str(), 0600), 0);
    const Outcome o = Chipfall(CHIPFALL_SOURCE_DATA_DIR, "run --replay " + (dir / "play.json"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.out.find("is not a regular file"), std::string::npos) << o.out;
}

}  // namespace
