#pragma once
// A player swap that would do something, with its value: the move search lists them for the
// hint, the shuffle and the bots.

#include <optional>

#include "session/session_records.h"

namespace cf {

struct Move {
    int fromX = 0, fromY = 0;  // the left cell of a horizontal pair, the lower of a vertical one
    int toX = 0, toY = 0;
    std::optional<Solution> solution;  // the better of the two matches the swap would make
    int potencial = 0;                 // both cells' match potentials, +100 for a powerup mix
};

}  // namespace cf
