#pragma once
// The line bomb: sends a wave along each of its sides (by default the whole row and column).
// HLineBomb and VLineBomb are cross bombs with two sides and their own type name.
// Its own destruction effect and mixes are still to come: for now it goes off as a plain pop
// once its birth check lets it.

#include <vector>

#include "board/side.h"
#include "chips/chip_behaviour.h"

namespace cf {

class CrossBomb : public IBomb {
  public:
    std::string type = "CrossBomb";
    std::vector<Side> sides = {Side::Left, Side::Right, Side::Top, Side::Bottom};

    std::string ChipTypeName() const override { return type; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    void Configure(const Props& p) override;

  protected:
    std::string CreationSound() const override { return "CreateCrossBomb"; }
};

}  // namespace cf
