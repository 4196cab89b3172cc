// The chip's per-frame update: how a chip travels to its slot. This is the one place where the
// motion lives; it grows with the gravity rules (falling, sliding, knock-back, landing).

#include "chips/chip.h"

namespace cf {

void Chip::Update() {
    // A chip that belongs to no slot destroys itself: this is how a powerup made away from the
    // board, or taken out of its slot, goes off once its birth check lets it.
    if (!parentSlot) {
        if (!destroying) DestroyChip();
        return;
    }
    // Travel to the slot, pushes and landing come with the gravity rules.
}

}  // namespace cf
