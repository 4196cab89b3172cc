#pragma once
// What makes a level impossible (or pointless) to play as authored: goals that name things the
// board never has, and star thresholds out of order. `chipfall check` warns about each.

#include <string>
#include <vector>

namespace cf {

class LevelProfile;

// One sentence per problem; empty for a playable level.
std::vector<std::string> PlayabilityProblems(const LevelProfile& level);

}  // namespace cf
