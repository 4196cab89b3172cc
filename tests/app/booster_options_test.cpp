// `run --booster`, `--give` and `--equip` on the command line, and `sim` with start-up boosters:
// a use the game would not carry out, or an item it does not know, is one line and exit 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

using cf::test::Capture;
using cf::test::CommandOutput;

// Starts the built chipfall binary through a shell command and judges it by its exit code and text
// alone. Board and Chipfall build that command, with quotes around each path they insert. The
// table of refusals feeds one parameterised test, which wants exit 2 and a single line that names
// the argument at fault. The remaining tests cover accepted uses: they parse the JSON that run,
// sim and the plays file give and compare inventory, win rates and per-play fields.
std::string Board(const std::string& name) {
    return std::string("'") + CHIPFALL_TEST_DATA_DIR + "/boosters/" + name + ".json'";
}

// Standard error is folded into standard output, so one string holds errors as well as results.
// The tests that parse this string as JSON therefore also fail if a successful command prints a
// stray warning.
CommandOutput Chipfall(const std::string& args) {
    return Capture(std::string("'") + CHIPFALL_BINARY + "' --data '" + CHIPFALL_SOURCE_DATA_DIR +
                   "' " + args + " 2>&1");
}

// One command line that must be refused. `name` becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores; `says` is a part of the expected message,
// not the whole line.
struct Refused {
    const char* name;
    const char* args;
    const char* says;
};
// GoogleTest finds this overload by its name and argument type and prints the case's name with it,
// instead of the raw bytes of the struct.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedUse : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedUse, ExitsTwoNamingItAndSpendsNothing) {
    const Refused& c = GetParam();
    std::string args = c.args;
    // "B" and "H": the finger's and the hand's boards; "M": a level of one move.
    if (args[0] == 'B') args = Board("finger") + args.substr(1);
    // Only the first letter is replaced. "H --give hand=1" becomes the quoted path of hand.json
    // followed by " --give hand=1", while arguments that begin with a level number, such as "3
    // --give spoon=1", pass through unchanged. An inserted path begins with a quote mark, so the
    // tests below it cannot match a second time.
    if (args[0] == 'H') args = Board("hand") + args.substr(1);
    if (args[0] == 'M')
        args = std::string("'") + CHIPFALL_TEST_DATA_DIR + "/levels/samples/one_move.json'" +
               args.substr(1);
    const CommandOutput o = Chipfall("run " + args);
    EXPECT_EQ(o.exitCode, 2) << o.out;
    EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    // Counting line ends over both streams also proves that no summary was printed before or after
    // the refusal.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << "one line: " << o.out;
}

// In the last two cases the first swap uses up the level's only move. What follows it is counted
// as unmade: one spoon in the first, the two swaps from 0,0,up on in the second, and the message
// must name the first of them.
INSTANTIATE_TEST_SUITE_P(
    Boosters, RefusedUse,
    ::testing::Values(Refused{"not_owned", "3 --booster spoon:3,3",
                              "--booster spoon:3,3: no spoon in the inventory; add --give spoon=N"},
                      Refused{"finger_on_a_stone", "B --give finger=1 --booster finger:1,1",
                              "--booster finger:1,1: the finger takes only a plain chip"},
                      Refused{"hand_on_a_branch", "H --give hand=1 --booster hand:3,1,right",
                              "--booster hand:3,1,right: a blocker holds one of the two chips"},
                      Refused{"hand_off_the_board", "H --give hand=1 --booster hand:5,5,up",
                              "--booster hand:5,5,up: no cell to switch with that way"},
                      Refused{"no_such_cell", "3 --give spoon=1 --booster spoon:30,3",
                              "--booster spoon:30,3: no cell of the board at 30,3"},
                      Refused{"bad_use", "3 --booster spoon:3", "expected spoon:X,Y, finger:X,Y"},
                      Refused{"unknown_item", "3 --give spoons=1",
                              "no item 'spoons' in the store (known items: live, seed, move"},
                      Refused{"negative_count", "3 --give spoon=-1", "expected ITEM=N"},
                      Refused{"equip_not_owned", "3 --equip bombs",
                              "no bombs in the inventory; add --give bombs=N"},
                      Refused{"equip_no_start_up_booster", "3 --give spoon=1 --equip spoon",
                              "'spoon' is no start-up booster"},
                      // The level ends with moves of the command line unmade; the run used to
                      // print its summary as if they had been.
                      Refused{"use_after_the_last_move",
                              "M --swap 2,0,right --give spoon=1 --booster spoon:4,4",
                              "the level was lost before 1 move of those given could be made, "
                              "from --booster spoon:4,4 on"},
                      Refused{"swaps_after_the_last_move",
                              "M --swap 2,0,right --swap 0,0,up --swap 1,1,up --until end",
                              "lost before 2 moves of those given could be made, from --swap "
                              "0,0,up on"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoosterRun, UsesAndSwapsGoInCommandLineOrderAndTheSummaryListsTheInventory) {
    // The hand first switches 0,0 up, so the swap that follows lines up nothing there.
    const CommandOutput o = Chipfall("run " + Board("hand") +
                                     " --give hand=2 --booster hand:0,0,up --swap 2,0,right "
                                     "--booster hand:1,4,right --seed 3");
    // A swap that lines up nothing is only counted, and the run goes on to the next use and exits
    // 0. A booster use that cannot be carried out ends the run with exit 2, as the cases above
    // show.
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const auto j = nlohmann::json::parse(o.out);
    // Two hands were given and both uses were carried out: 2 - 1 - 1 = 0. A use skipped after the
    // refused swap would leave 1 here.
    EXPECT_EQ(j["inventory"]["hand"], 0);
    // No --give names seed, so 300 is what a run holds without one.
    EXPECT_EQ(j["inventory"]["seed"], 300);
    EXPECT_EQ(j["movesCount"], 20);
    EXPECT_EQ(j["refusedSwaps"], 1) << "the swap came after the switch";
    EXPECT_EQ(j["inventory"].size(), 11u) << "every item of the store";
}

TEST(BoosterSim, ReportsTheWinRateWithAndWithoutTheStartUpBooster) {
    const CommandOutput o = Chipfall("sim " + Board("start_up") +
                                     " --plays 2 --threads 2 --give bombs=1 --equip bombs --json");
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const auto j = nlohmann::json::parse(o.out);
    const auto& effect = j["startUpBoosters"];
    EXPECT_EQ(effect["equip"], nlohmann::json::array({"bombs"}));
    // One level on the command line gives one entry. This has to be an ASSERT, since the lines
    // below index entry 0.
    ASSERT_EQ(effect["levels"].size(), 1u);
    EXPECT_TRUE(effect["levels"][0].contains("winRateWithout"));
    // The main report is made from the plays with the booster, so its win rate must equal the
    // "with" figure. The "without" figure is only checked to be there.
    EXPECT_EQ(effect["levels"][0]["winRateWith"], j["levels"][0]["winRate"]);
}

TEST(BoosterSim, EachPlayRecordSaysWhatThePlayWasGiven) {
    // A folder of this process: several checkouts may run the suite at once.
    const cf::test::TempDir dir("given-plays");
    const CommandOutput o = Chipfall("sim " + Board("start_up") +
                                     " --plays 2 --give bombs=1 --give spoon=2 --equip bombs "
                                     "--plays-out " +
                                     (dir / "plays.jsonl"));
    ASSERT_EQ(o.exitCode, 0) << o.out;
    std::ifstream lines(dir.path / "plays.jsonl");
    int records = 0;
    // Each line is a JSON object of its own, so the file is parsed line by line. The counter goes
    // up after the body, once per record read, and must end at the number of --plays.
    for (std::string line; std::getline(lines, line); ++records) {
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["give"], "bombs=1,spoon=2") << line;
        EXPECT_EQ(j["equip"], "bombs") << line;
    }
    EXPECT_EQ(records, 2);
}

}  // namespace
