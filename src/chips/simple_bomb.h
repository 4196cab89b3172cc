#pragma once
// The area bomb: destroys the eight cells around it. Two of them swapped together crush the
// diamond of cells within three steps.

#include "chips/chip_behaviour.h"

namespace cf {

class Animation;

class SimpleBomb : public IBomb {
  public:
    Ref<Animation> anim;

    std::string ChipTypeName() const override { return "SimpleBomb"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    bool Mix(const std::string& function, Chip& secondary) override;

    // Destroys the content of one neighbour cell: its chip (scored), then an unforced hit on its
    // blocker and one on its jelly.
    void NeighborMustDie(int x, int y);
    // Destroys the content of one cell: a forced hit on its blocker, one on its jelly, then its
    // chip (scored).
    static void Crush(int x, int y);

    Routine SimpleMixRoutine(Ref<Chip> secondary);

  protected:
    void Awake() override;
    std::string CreationSound() const override { return "CreateBomb"; }
};

}  // namespace cf
