#pragma once
// The spoon: on its page, once the board rests, a tap on a cell (any but a sugar drop's) brings
// the spoon down there; it crushes the cell's blocker and jelly and destroys its chip, and takes
// one spoon. The ordinary swipes are off meanwhile. Leaving the page first spends nothing.

#include <string>

#include "boosters/booster_page_action.h"
#include "platform/object.h"
#include "progress/item_ids.h"

namespace cf {

class CPanel;
class Slot;

class BoosterCut : public BoosterPageAction {
  public:
    BoosterCut() : BoosterPageAction(item::kSpoon, true) {}

    static constexpr const char* kItem = item::kSpoon;
    // From the spoon's appearance to its strike.
    static constexpr float kStrikeSeconds = 0.91f;

    // A cell the spoon takes: any cell of the board but one holding a sugar drop.
    static bool Accepts(const Slot& slot);

  protected:
    Routine Act() override;
    void Leave() override;

  private:
    Ref<CPanel> held_;  // the panel counted as animating while the spoon strikes
};

}  // namespace cf
