#pragma once
// The hand: on its page, once the board rests, the player's next swipe is captured instead of
// swapped; the hand then swaps the pair by force. The pair sticks whether or not it makes a
// match, and the switch costs no move and counts no swap event. One hand is taken.
//
// A pair the swap would refuse (a blocker on either cell, no chip on the other one) is not
// taken: nothing is spent, no counter changes, and the hand waits for another swipe. Leaving the
// page first spends nothing; the swipes go back to the ordinary swap either way.

#include <string>

#include "board/side.h"
#include "boosters/booster_page_action.h"
#include "platform/object.h"
#include "progress/item_ids.h"

namespace cf {

class Chip;

class BoosterSwitch : public BoosterPageAction {
  public:
    BoosterSwitch() : BoosterPageAction(item::kHand, false) {}

    static constexpr const char* kItem = item::kHand;
    // From the hand's appearance to the swap.
    static constexpr float kSwapSeconds = 0.5f;

    Ref<Chip> firstChip, secondChip;
    Side side = Side::Null;

    // Whether the hand can switch the chip at a cell with its neighbour towards `side`; the
    // reason when not.
    static bool CanSwitch(const Chip* first, Side side, std::string* why = nullptr);
    // The hand's turn for a swipe side: its fingers point along the swipe.
    static float RotationFor(Side side);

  protected:
    Routine Act() override;
    void Leave() override { Release(); }

  private:
    void Capture();
    void Release();
    bool capturing_ = false;    // holding the board's swipes
    long long swipeFrame_ = 0;  // the frame of the captured swipe
};

}  // namespace cf
