#pragma once
// Base of the blockers that stand on a slot: blocks, branches and weeds.

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class Slot;

class BlockInterface : public Component {
  public:
    Ref<Slot> slot;

    // One hit. Unforced hits count once per board event; forced ones (line waves, area-bomb
    // mixes) always.
    virtual void BlockCrush(bool force) = 0;
    // Whether a hit aimed at a neighbouring cell also hits this blocker.
    virtual bool CanBeCrushedByNearSlot() = 0;
    // Set-up after the builder has given `slot` (and a block's `level`).
    virtual void Initialize() = 0;

  protected:
    // The one-hit-per-event rule: true when an unforced hit must be ignored.
    bool HitAlreadyTaken(bool force) const;
    // Records the event of an accepted hit (or of the creation).
    void TakeHit();
    // Writes the blocker's code at its cell into the logical field's block grid (0 once it is
    // gone), which the move search reads: a blocker keeps it true as it comes, changes and goes.
    void ShowInField(int code) const;
    int eventCountBorn = 0;
};

}  // namespace cf
