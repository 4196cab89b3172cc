// Levels that cannot be won as authored.

#include "board/level_playability.h"

#include <gtest/gtest.h>

#include <functional>

#include "board/level_profile.h"

namespace cf {
namespace {

// A 5 x 5 board with generators on top; `edit` makes it faulty or fixes it.
LevelProfile Board(const std::function<void(LevelProfile&)>& edit) {
    LevelProfile l;
    l.width = 5;
    l.height = 5;
    l.chipCount = 4;
    edit(l);
    return l;
}

std::string Problems(const LevelProfile& l) {
    std::string all;
    for (const std::string& p : PlayabilityProblems(l))
        all += p + "\n";
    return all;
}

TEST(LevelPlayability, FaultyLevelsAreNamedAndSoundOnesPass) {
    struct Case {
        const char* name;
        std::function<void(LevelProfile&)> edit;
        const char* problem;  // empty: playable
    } cases[] = {
        {"a score level", [](LevelProfile&) {}, ""},
        {"no generator",
         [](LevelProfile& l) {
             for (int x = 0; x < 12; ++x)
                 l.SetGenerator(x, 0, false);
         },
         "no generator"},
        {"generators only outside the board",
         [](LevelProfile& l) {
             for (int x = 0; x < 12; ++x)
                 l.SetGenerator(x, 0, x >= 5);
         },
         "no generator"},
        {"a generator cell without a slot",
         [](LevelProfile& l) {
             for (int x = 0; x < 12; ++x)
                 l.SetGenerator(x, 0, x == 2);
             l.SetSlot(2, 0, false);
         },
         "no generator"},
        {"colour 4 of four colours",
         [](LevelProfile& l) {
             l.target = FieldTarget::Color;
             l.SetTargetCount(0, 10);
             l.SetTargetCount(4, 5);
         },
         "level colour 4, but only 4 colours"},
        {"colour 3 of four colours",
         [](LevelProfile& l) {
             l.target = FieldTarget::Color;
             l.SetTargetCount(3, 5);
         },
         ""},
        {"a colour goal of nothing", [](LevelProfile& l) { l.target = FieldTarget::Color; },
         "asks for no chips"},
        {"jelly goal without jelly", [](LevelProfile& l) { l.target = FieldTarget::Jelly; },
         "no jelly"},
        {"jelly goal with jelly outside the board",
         [](LevelProfile& l) {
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
             l.target = FieldTarget::Block;
             l.SetBlock(1, 1, 4);
             l.SetBlock(2, 2, 5);
         },
         "no blocks"},
        {"block goal with a block",
         [](LevelProfile& l) {
             l.target = FieldTarget::Block;
             l.SetBlock(1, 1, 3);
         },
         ""},
        {"sugar goal of 0 drops",
         [](LevelProfile& l) {
             l.target = FieldTarget::SugarDrop;
             l.SetSugarDrop(2, 4, true);
         },
         "goal of 0 drops"},
        {"sugar goal with the default exits below a small board",
         [](LevelProfile& l) {
             l.target = FieldTarget::SugarDrop;
             l.targetSugarDropsCount = 3;
         },
         "no sugar-drop exit"},
        {"sugar goal with an exit",
         [](LevelProfile& l) {
             l.target = FieldTarget::SugarDrop;
             l.targetSugarDropsCount = 3;
             l.SetSugarDrop(2, 4, true);
         },
         ""},
        {"stars out of order",
         [](LevelProfile& l) {
             l.firstStarScore = 500;
             l.secondStarScore = 400;
         },
         "star scores out of order (500, 400, 300)"},
        {"three colours on 5 x 5", [](LevelProfile& l) { l.chipCount = 3; }, ""},
        {"three colours on 9 x 9",
         [](LevelProfile& l) {
             l.chipCount = 3;
             l.width = l.height = 9;
         },
         "3 colours on a board of 81 cells: the refills keep matching"},
        {"no moves", [](LevelProfile& l) { l.moveCount = 0; }, "move limit of 0"},
        {"no time",
         [](LevelProfile& l) {
             l.limitation = Limitation::Time;
             l.duration = 0;
         },
         "time limit of 0"},
    };
    for (const Case& c : cases) {
        const std::string problems = Problems(Board(c.edit));
        if (std::string(c.problem).empty())
            EXPECT_EQ(problems, "") << c.name;
        else
            EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ": " << problems;
    }
}

}  // namespace
}  // namespace cf
