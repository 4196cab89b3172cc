#pragma once
// How far the level in play is towards its goal, as a fraction: 0 at the start, 1 once the goal
// is met. A score level counts its score against the first star (what wins it); the other
// goals count what is left of their blocks, jelly, colours or sugar drops.

namespace cf {

class LevelProfile;

double GoalProgress(const LevelProfile& level);

}  // namespace cf
