#pragma once
// A block fills its slot and takes one to three hits; each hit shows one layer less: its tile
// takes the colour of the level it stands at and its "Level<n>" child shows (level_looks.h).

#include <string>
#include <vector>

#include "chips/block_interface.h"
#include "platform/math.h"

namespace cf {

class Animation;
class SpriteRenderer;

class Block : public BlockInterface {
  public:
    int level = 1;
    // The look of each remaining level (index level - 1): a colour for the sprite.
    std::vector<Color> sprites;
    Ref<SpriteRenderer> sr;
    Ref<Animation> anim;
    bool destroying = false;
    std::string crush_effect;

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }

    int layerEvents() const { return eventCountBorn; }
    void Configure(const Props& p) override;

  private:
    void ShowLevel();
    Routine DestroyingRoutine();
};

}  // namespace cf
