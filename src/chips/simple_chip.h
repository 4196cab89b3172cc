#pragma once
// The ordinary coloured chip, matched in lines and squares. When its object goes, for whatever
// reason, its colour's goal count goes down by one.

#include "chips/chip_behaviour.h"
#include "platform/math.h"

namespace cf {

class Animation;
class SpriteRenderer;

class SimpleChip : public ChipBehaviour {
  public:
    Ref<Animation> anim;
    Ref<SpriteRenderer> sprite;

    std::string ChipTypeName() const override { return "SimpleChip"; }
    Routine DestroyChipFunction() override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    Routine FlyToTarget(Vec3 target);
    bool counted_ = false;
};

}  // namespace cf
