#pragma once
// The rainbow heart: colour-less; sends six branches of lightning that hop from chip to chip
// across the board, destroying what they take. Mixed with another powerup, each branch ends by
// planting one of those.

#include <string>
#include <vector>

#include "chips/chip_behaviour.h"

namespace cf {

class Animation;
class Slot;

class RainbowHeart : public IBomb {
  public:
    std::vector<Ref<Chip>> chips;  // every chip its branches have taken
    int branchCount = 0;           // branches still running; -1 once all have finished
    Ref<Animation> anim;

    static constexpr int kBranches = 6;
    static constexpr int kSteps = 10;     // chips one branch may take
    static constexpr int kFailures = 10;  // picks one branch may miss

    std::string ChipTypeName() const override { return "RainbowHeart"; }
    Routine DestroyChipFunction() override;
    // The destruction routine; every branch ends in a new `powerup` when it is not empty. A
    // mixed heart (`mixed`) was set off on purpose and skips the birth check.
    Routine DestroyChipFunction(std::string powerup, bool mixed = false);
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    bool Mix(const std::string& function, Chip& secondary) override;
    void RainbowMix(Chip& secondary);

    Routine LightningBranch(std::string powerup);

  protected:
    void Awake() override;
    std::string CreationSound() const override { return "RainbowHeartCreate"; }

  private:
    bool Taken(const Chip* c) const;
    Ref<Slot> start_;  // the heart's cell when it went off
};

}  // namespace cf
