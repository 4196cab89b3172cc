#pragma once
// A branch holds the chip under it in place (its slot's gravity is switched off) until it is
// hit once on its own cell; hits on neighbouring cells pass it by.

#include "chips/block_interface.h"

namespace cf {

class SlotGravity;

class Branch : public BlockInterface {
  public:
    Ref<SlotGravity> gravity;

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return false; }

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace cf
