#pragma once
// A stone: never matched, broken by any destruction request (bombs, a match next to it).

#include "chips/chip_behaviour.h"

namespace cf {

class StoneChip : public ChipBehaviour {
  public:
    // Stones count as plain chips wherever chips are selected by type.
    std::string ChipTypeName() const override { return "SimpleChip"; }
    Routine DestroyChipFunction() override;
};

}  // namespace cf
