#pragma once
// The sugar drop: not destroyable by the player; delivered when it rests on a sugar-drop exit
// while the board is at rest, then it falls off the board.

#include "chips/chip_behaviour.h"

namespace cf {

class SugarChip : public ChipBehaviour {
  public:
    bool live() const { return live_; }
    void SetLive(bool value);
    // Sugar drops whose `live` is true.
    static int& live_count();

    std::string ChipTypeName() const override { return "SugarChip"; }
    Routine DestroyChipFunction() override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::string CreationSound() const override { return "SugarCreate"; }

  private:
    bool live_ = false;
};

}  // namespace cf
