#pragma once
// The rainbow heart: colour-less; sends branches of lightning that take chips all over the
// board.
// Its own destruction effect and mixes are still to come: for now it goes off as a plain pop
// once its birth check lets it.

#include "chips/chip_behaviour.h"

namespace cf {

class RainbowHeart : public IBomb {
  public:
    std::vector<Ref<Chip>> chips;  // every chip its branches have taken
    int branchCount = 0;

    std::string ChipTypeName() const override { return "RainbowHeart"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;

  protected:
    std::string CreationSound() const override { return "RainbowHeartCreate"; }
};

}  // namespace cf
