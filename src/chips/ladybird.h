#pragma once
// The ladybird: flies to the most valuable target for the level's goal and destroys what it
// lands on. Not a bomb: the end-of-level collection of powerups leaves it out.
// Its flight and mixes are still to come: for now it goes off as a plain pop once its birth
// check lets it.

#include "chips/chip_behaviour.h"

namespace cf {

class Ladybird : public ChipBehaviour {
  public:
    std::string ChipTypeName() const override { return "Ladybird"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;

  protected:
    std::string CreationSound() const override { return "LadybirdCreate"; }
};

}  // namespace cf
