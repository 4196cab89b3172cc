#pragma once
// Performs swaps: the animated player swap that either sticks (a match or a powerup mix
// follows) or swings back, the instant swap of the shuffle, the radial push of an explosion and
// the shrink-and-grow of a chip through a teleport.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class Chip;
class Slot;

class AnimationAssistant : public Component {
  public:
    static AnimationAssistant* main();

    float swapDuration = 0.2f;  // one leg of a swap, in seconds
    bool swaping = false;       // a player swap is running
    bool iteraction = true;     // player swaps are allowed (off once the level is won)

    // The player swap; does nothing while the session is not playing.
    void SwapTwoItem(Chip* a, Chip* b, bool force);
    // Whether a player swap of `a` and `b` would start now: swaps allowed and none running,
    // two chips that are not being destroyed, both in slots without a blocker, the board still
    // and the limit not spent. The swap routine refuses every other pair.
    bool CanSwap(const Chip* a, const Chip* b) const;
    Routine SwapTwoItemRoutine(Ref<Chip> a, Ref<Chip> b, bool force);
    // An instant exchange, without animation, counters or sound.
    void SwapTwoItemNow(Chip* a, Chip* b);
    // Pushes every chip within `radius` of `center` away from it.
    void Explode(Vec3 center, float radius, float force);
    void TeleportChip(Chip* chip, Slot* target);
    Routine TeleportChipRoutine(Ref<Chip> chip, Ref<Slot> target);

    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cf
