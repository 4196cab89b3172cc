// Levels that cannot be won as authored, or whose goal is met from the start: what check says of
// them, and that the game plays them so.

#include "board/level_playability.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "board/level_profile.h"
#include "support/level_play.h"

namespace cf {
namespace {

// A 5 x 5 board with generators on top; `edit` makes it faulty or fixes it.
LevelProfile Board(const std::function<void(LevelProfile&)>& edit) {
    LevelProfile l;
    l.width = 5;
    l.height = 5;
    l.chipCount = 4;
    // edit runs after the size and colour count are set, so a case can replace them, as the 9 x 9
    // one does.
    edit(l);
    return l;
}

// Puts each problem's sentence on a line of its own, in the order reported. A level without
// problems gives an empty string.
std::string Problems(const LevelProfile& l) {
    std::string all;
    for (const PlayabilityProblem& p : PlayabilityProblems(l))
        all += p.Sentence() + "\n";
    return all;
}

// Each faulty setup has a sound or borderline partner where one helps, so a check that is too
// strict fails here just as one that is too lax does.
TEST(LevelPlayability, FaultyLevelsAreNamedAndSoundOnesPass) {
    struct Case {
        const char* name;
        std::function<void(LevelProfile&)> edit;
        const char* problem;  // empty: playable
    } cases[] = {
        {"a score level", [](LevelProfile&) {}, ""},
        {"no generator",
         [](LevelProfile& l) {
             // The generator layer has twelve columns whatever the board's width, so all of them
             // are cleared.
             for (int x = 0; x < 12; ++x)
                 l.SetGenerator(x, 0, false);
         },
         "may not play as meant: no generator"},
        {"generators only outside the board",
         [](LevelProfile& l) {
             // Columns 5 to 11 keep their generators, but a board of width 5 ends at column 4, so
             // none of them can feed it.
             for (int x = 0; x < 12; ++x)
                 l.SetGenerator(x, 0, x >= 5);
         },
         "no generator"},
        {"a generator cell without a slot",
         [](LevelProfile& l) {
             // Column 2 keeps the only generator, and then loses its slot. A generator counts only
             // where the board has a cell.
             for (int x = 0; x < 12; ++x)
                 l.SetGenerator(x, 0, x == 2);
             l.SetSlot(2, 0, false);
         },
         "no generator"},
        {"colour 4 of four colours",
         [](LevelProfile& l) {
             // Colours count from 0, so four colours are 0 to 3 and a target for colour 4 can't be
             // collected. The valid target for colour 0 doesn't hide the bad one.
             l.target = FieldTarget::Color;
             l.SetTargetCount(0, 10);
             l.SetTargetCount(4, 5);
         },
         "level colour 4, but only 4 colours"},
        {"colour 3 of four colours",
         [](LevelProfile& l) {
             // Colour 3 is the last of the four, the highest that may be asked for.
             l.target = FieldTarget::Color;
             l.SetTargetCount(3, 5);
         },
         ""},
        {"a colour goal of nothing", [](LevelProfile& l) { l.target = FieldTarget::Color; },
         "meets its goal before the first move: a colour goal that asks for no chips"},
        {"jelly goal without jelly", [](LevelProfile& l) { l.target = FieldTarget::Jelly; },
         "meets its goal before the first move: a jelly goal, but the board has no jelly; the "
         "level is won as soon as the score reaches the first star (100)"},
        {"jelly goal without jelly and a first star of 0",
         [](LevelProfile& l) {
             // A met goal still waits for the first star's score, 100 by default. With 0 there is
             // nothing to wait for, so the sentence ends differently.
             l.target = FieldTarget::Jelly;
             l.firstStarScore = 0;
         },
         "no jelly; the level is won at once"},
        {"jelly goal with jelly outside the board",
         [](LevelProfile& l) {
             // Column 7 lies outside the board, so this jelly doesn't count towards the goal.
             l.target = FieldTarget::Jelly;
             l.SetJelly(7, 1, 1);
         },
         "no jelly"},
        {"jelly goal with jelly",
         [](LevelProfile& l) {
             l.target = FieldTarget::Jelly;
             l.SetJelly(2, 3, 2);
         },
         ""},
        {"block goal with weeds only",
         [](LevelProfile& l) {
             // Codes 4 and 5 are a weed and a branch. They obstruct cells but don't count as
             // blocks for this goal, while code 3 in the next case does.
             l.target = FieldTarget::Block;
             l.SetBlock(1, 1, 4);
             l.SetBlock(2, 2, 5);
         },
         "meets its goal before the first move: a block goal, but the board has no blocks"},
        {"block goal with a block",
         [](LevelProfile& l) {
             l.target = FieldTarget::Block;
             l.SetBlock(1, 1, 3);
         },
         ""},
        {"sugar goal of 0 drops",
         [](LevelProfile& l) {
             // Row 4 is the bottom row of this board, so the exit is usable and the zero count is
             // the only thing left to report.
             l.target = FieldTarget::SugarDrop;
             l.SetSugarDrop(2, 4, true);
         },
         "meets its goal before the first move: a sugar-drop goal of 0 drops"},
        {"sugar goal of 0 drops without exits: none is made, none need leave",
         [](LevelProfile& l) { l.target = FieldTarget::SugarDrop; },
         "meets its goal before the first move: a sugar-drop goal of 0 drops; the level is won "
         "as soon as the score reaches the first star (100)\n"},
        {"sugar goal with the default exits below a small board",
         [](LevelProfile& l) {
             // The default exits are in row 11, far below a board of five rows, so three drops are
             // asked for and none can leave.
             l.target = FieldTarget::SugarDrop;
             l.targetSugarDropsCount = 3;
         },
         "cannot be won as it stands: a sugar-drop goal, but the board has no sugar-drop exit"},
        {"sugar goal with an exit",
         [](LevelProfile& l) {
             l.target = FieldTarget::SugarDrop;
             l.targetSugarDropsCount = 3;
             l.SetSugarDrop(2, 4, true);
         },
         ""},
        {"stars out of order",
         [](LevelProfile& l) {
             // The third score keeps its default of 300, which is why the message lists 500, 400,
             // 300.
             l.firstStarScore = 500;
             l.secondStarScore = 400;
         },
         "may not play as meant: star scores out of order (500, 400, 300)"},
        {"three colours on 5 x 5", [](LevelProfile& l) { l.chipCount = 3; }, ""},
        {"three colours on 9 x 9",
         [](LevelProfile& l) {
             // Three colours are accepted on the 25 cells of the case before, so it is the colour
             // count together with the board's size that raises this problem.
             l.chipCount = 3;
             l.width = l.height = 9;
         },
         "3 colours on a board of 81 cells: the refills keep matching"},
        {"no moves", [](LevelProfile& l) { l.moveCount = 0; },
         "cannot be won as it stands: a move limit of 0"},
        {"no time",
         [](LevelProfile& l) {
             // The limitation has to change as well, because the zero duration matters only on a
             // timed level.
             l.limitation = Limitation::Time;
             l.duration = 0;
         },
         "time limit of 0"},
    };
    for (const Case& c : cases) {
        const std::string problems = Problems(Board(c.edit));
        const std::string problem = c.problem;
        // An empty text has to equal the whole report, so a stray problem on a sound level fails
        // the case. A text ending in a newline is compared whole too: the sugar goal without exits
        // uses this to show that the missing exits add no second problem.
        if (problem.empty() || problem.back() == '\n')  // the whole report
            EXPECT_EQ(problems, problem) << c.name;
        else
            EXPECT_NE(problems.find(problem), std::string::npos) << c.name << ": " << problems;
    }
}

// What check says of a goal that asks for nothing is what the game does: with a first star of 0
// such a level is won before any move is made.
TEST(LevelPlayability, AGoalMetAtTheStartIsWonWithoutAMove) {
    const std::function<void(LevelProfile&)> goals[] = {
        [](LevelProfile& l) { l.target = FieldTarget::Jelly; },
        [](LevelProfile& l) { l.target = FieldTarget::Block; },
        [](LevelProfile& l) { l.target = FieldTarget::Color; },
        [](LevelProfile& l) { l.target = FieldTarget::SugarDrop; },
    };
    for (const auto& goal : goals) {
        // The first star is set to 0 after the goal, since otherwise the level would wait for 100
        // points and moves might be needed to win it.
        auto level = std::make_shared<LevelProfile>(Board([&](LevelProfile& l) {
            goal(l);
            l.firstStarScore = 0;
        }));
        // The four goals share the checks below, so the trace names the goal that failed.
        SCOPED_TRACE(FieldTargetName(level->target));
        const auto problems = PlayabilityProblems(*level);
        // One problem and no more: the sugar goal has no exit within the board either, but with no
        // drops asked for that isn't reported.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, PlayabilityProblem::Kind::MetAtStart) << problems[0].Sentence();
        PlayOptions options;
        options.untilEnd = true;
        options.maxSeconds = 60;
        const PlayOutcome played = test::PlayLevel(level, options, 3).outcome;
        EXPECT_EQ(played.result, PlayEnd::Won);
        // Winning alone would not prove the point, since play could have reached the goal. Zero
        // moves shows that it was met at the start.
        EXPECT_EQ(played.movesMade, 0);
    }
}

}  // namespace
}  // namespace cf
