#pragma once
// The colour bomb: destroys every chip of its colour, with lightnings. Mixed with another
// powerup it turns one chip of each colour into that powerup and sets them off.

#include "chips/chip_behaviour.h"
#include "platform/math.h"

namespace cf {

class Animation;

class ColorBomb : public IBomb {
  public:
    Color color = Color::white();  // of its lightnings
    Ref<Animation> anim;

    std::string ChipTypeName() const override { return "ColorBomb"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    bool Mix(const std::string& function, Chip& secondary) override;
    void Configure(const Props& p) override;

    Routine ColorMixRoutine(Ref<Chip> secondary);

  protected:
    void Awake() override;
    std::string CreationSound() const override { return "CreateColorBomb"; }
};

// Every other chip of `colour` on the board, scanned column by column from the bottom.
void AddChipsOfColour(int colour, const Chip* except, std::vector<Chip*>& stack);

}  // namespace cf
