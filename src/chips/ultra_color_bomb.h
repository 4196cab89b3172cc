#pragma once
// The ultra colour bomb: colour-less; swapped with a chip it takes that chip's colour.
// Its own destruction effect and mixes are still to come: for now it goes off as a plain pop
// once its birth check lets it.

#include "chips/chip_behaviour.h"

namespace cf {

class UltraColorBomb : public IBomb {
  public:
    std::string ChipTypeName() const override { return "UltraColorBomb"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;

  protected:
    std::string CreationSound() const override { return "CreateColorBomb"; }
};

}  // namespace cf
