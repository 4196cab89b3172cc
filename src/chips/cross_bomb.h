#pragma once
// The line bomb: sends a wave along each of its sides (by default the whole row and column).
// HLineBomb and VLineBomb are cross bombs with two sides and their own type name. Mixed with
// an area bomb its lines are three cells wide; two cross bombs fire along all eight
// directions; a line bomb mixed with another becomes a full cross.

#include <vector>

#include "board/side.h"
#include "chips/chip_behaviour.h"

namespace cf {

class Animation;

class CrossBomb : public IBomb {
  public:
    std::string type = "CrossBomb";
    std::vector<Side> sides = {Side::Left, Side::Right, Side::Top, Side::Bottom};
    Ref<Animation> anim;

    std::string ChipTypeName() const override { return type; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    bool Mix(const std::string& function, Chip& secondary) override;
    void Configure(const Props& p) override;

    // Destroys the content of one cell (a forced hit on its blocker, its jelly, its chip scored
    // and destroyed, with a push around it); true when the cell lies on the board.
    static bool Crush(int x, int y);
    // Freezes the chip of one cell, unless it cannot be destroyed or sits under a branch; true
    // when the cell lies on the board.
    static bool Freez(int x, int y);

    Routine CrossSimpleMixRoutine(Ref<Chip> secondary);
    Routine CrossMixRoutine(Ref<Chip> secondary);
    // Becomes a four-way cross and goes off.
    void LineMix(Chip& secondary);

  protected:
    void Awake() override;
    std::string CreationSound() const override { return "CreateCrossBomb"; }

  private:
    // Freezes every chip on the lines from (sx, sy) along `directions`, then sends the wave,
    // `step` seconds per cell.
    Routine Wave(int sx, int sy, std::vector<Side> directions, float step);
};

}  // namespace cf
