#pragma once
// Jelly lies under the chip of its slot and loses one layer per hit; clearing all jelly can be
// a level's goal. Its layers left show as a block's do (level_looks.h).

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class Animation;
class Slot;
class SpriteRenderer;

class Jelly : public Component {
  public:
    int level = 1;
    std::vector<Color> sprites;  // the look of each remaining layer (index level - 1)
    Ref<SpriteRenderer> sr;
    bool destroying = false;
    Ref<Animation> anim;
    std::string crush_effect;

    // One hit; there is no one-hit-per-event rule for jelly.
    void JellyCrush();
    // 100 on a slot with jelly, 0 elsewhere.
    static int GetPotention(const Slot* slot);

    void Configure(const Props& p) override;

  protected:
    void Start() override;

  private:
    void ShowLevel();
    Routine DestroyingRoutine();
};

}  // namespace cf
