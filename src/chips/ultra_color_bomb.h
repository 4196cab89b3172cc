#pragma once
// The ultra colour bomb: colour-less. Set off, it takes the colour of a plain chip picked at
// random and destroys every plain chip of that colour. Swapped with a plain chip it destroys
// the plain chips of that chip's colour; with a bomb it first turns them into such bombs; with
// another ultra colour bomb it destroys every plain chip on the board.

#include "chips/chip_behaviour.h"

namespace cf {

class Animation;

class UltraColorBomb : public IBomb {
  public:
    Ref<Animation> anim;

    std::string ChipTypeName() const override { return "UltraColorBomb"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    bool Mix(const std::string& function, Chip& secondary) override;

    Routine UltraColorMixRoutine(Ref<Chip> secondary);

  protected:
    void Awake() override;
    std::string CreationSound() const override { return "CreateColorBomb"; }
};

}  // namespace cf
