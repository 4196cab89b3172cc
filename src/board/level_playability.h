#pragma once
// What makes a level impossible (or pointless) to play as authored: goals that cannot be met or
// that are met from the start, and star thresholds out of order. `chipfall check` warns about
// each. And what makes its board impossible to build, which check reports as errors.

#include <map>
#include <string>
#include <vector>

namespace cf {

class LevelProfile;

// The most cells a board with only three colours may have: on a larger one the refills match
// again and again, and bots found cascades that never ended (every such play on boards of 96
// cells and more in thousands of random levels; none on 64 cells or fewer).
inline constexpr int kMostCellsForThreeColours = 64;

struct PlayabilityProblem {
    enum class Kind {
        Unwinnable,  // no play can win it
        MetAtStart,  // the goal asks for nothing: the level is won on score alone
        Odd,         // it plays, though not as its author can have meant
    };
    Kind kind = Kind::Unwinnable;
    std::string text;

    // What check says after the level's name: "cannot be won as it stands: " and the text.
    std::string Sentence() const;
};

// Empty for a playable level.
std::vector<PlayabilityProblem> PlayabilityProblems(const LevelProfile& level);

// The cells whose content the board's construction cannot make, one sentence per cell, each
// starting with the cell's place in the level's layers ("x 1, row 3: ..."; rows are counted
// from 1 at the top, as the file writes them). `colouredPowerups` maps the powerup codes whose
// powerups need a colour to their names. Empty for a level whose board builds.
std::vector<std::string> BuildProblems(const LevelProfile& level,
                                       const std::map<int, std::string>& colouredPowerups);

}  // namespace cf
