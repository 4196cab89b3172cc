#pragma once
// The colour bomb: destroys every chip of its colour, with lightnings.
// Its own destruction effect and mixes are still to come: for now it goes off as a plain pop
// once its birth check lets it.

#include "chips/chip_behaviour.h"
#include "platform/math.h"

namespace cf {

class ColorBomb : public IBomb {
  public:
    Color color = Color::white();  // of its lightnings

    std::string ChipTypeName() const override { return "ColorBomb"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    void Configure(const Props& p) override;

  protected:
    std::string CreationSound() const override { return "CreateColorBomb"; }
};

// Every other chip of `colour` on the board, scanned column by column from the bottom.
void AddChipsOfColour(int colour, const Chip* except, std::vector<Chip*>& stack);

}  // namespace cf
