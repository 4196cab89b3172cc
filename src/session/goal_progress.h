#pragma once
// How far the level in play is towards its goal, as a fraction: 0 at the start, 1 once the goal
// is met. A score level counts its score against the first star (what wins it); the other
// goals count what is left of their blocks, jelly, colours or sugar drops.

namespace cf {

class LevelProfile;

double GoalProgress(const LevelProfile& level);

// How much of the goal the board in play still asks for, in its own units: jelly and block
// layers, colour chips, sugar drops (each also by the rows it still has to fall), or the score
// short of the first star. Finer than GoalProgress, for weighing moves against each other.
double GoalWorkLeft(const LevelProfile& level);

}  // namespace cf
