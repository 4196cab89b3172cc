#pragma once
// The area bomb: destroys the eight cells around it.
// Its own destruction effect and mixes are still to come: for now it goes off as a plain pop
// once its birth check lets it.

#include "chips/chip_behaviour.h"

namespace cf {

class SimpleBomb : public IBomb {
  public:
    std::string ChipTypeName() const override { return "SimpleBomb"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;

  protected:
    std::string CreationSound() const override { return "CreateBomb"; }
};

}  // namespace cf
