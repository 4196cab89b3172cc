#pragma once
// The floating score shown where points were made. The display itself comes with the score
// screen; until then a bubble is only counted.

#include "platform/math.h"

namespace cf {

class ScoreBubble {
  public:
    // A bubble showing `score` at a world position, coloured by chip colour id (white for -1).
    static void Bubbling(int score, Vec3 position, int colorID = -1);
    // Bubbles raised in the current world so far.
    static int count();
};

}  // namespace cf
