#pragma once
// The magic finger: on its page, once the board rests, a tap on a plain chip brings the finger
// down on it and turns it into a random powerup of its colour (an area bomb or a cross bomb 35 %
// each, a colour bomb 20 %, a rainbow heart 10 %), taking one finger. Taps on anything else are
// waited through. The ordinary swipes are off meanwhile; leaving the page first spends nothing.

#include <string>

#include "boosters/booster_page_action.h"
#include "progress/item_ids.h"

namespace cf {

class Slot;

class BoosterFinger : public BoosterPageAction {
  public:
    BoosterFinger() : BoosterPageAction(item::kFinger, true) {}

    static constexpr const char* kItem = item::kFinger;
    // From the finger's appearance to the change.
    static constexpr float kStrikeSeconds = 2;

    // A cell the finger takes: one holding a plain chip of a colour (no stone, no wild chip).
    static bool Accepts(const Slot& slot);
    // The powerup a draw r in [0, 1) makes.
    static const char* PowerupFor(float r);

  protected:
    Routine Act() override;
};

}  // namespace cf
