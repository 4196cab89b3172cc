#include "board/slot_generator.h"

#include "board/slot.h"

namespace cf {

void SlotGenerator::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
    if (slot) slot->generator = true;
}

// The generation step is written with the falling rules.
void SlotGenerator::Update() {}

}  // namespace cf
