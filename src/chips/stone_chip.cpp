/*
 * Breaks a stone: it counts as matching only for the crush delay, then scores, leaves its parent
 * and shows the effect, and its object goes once the animation is over.
 */
#include "chips/stone_chip.h"

#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/effects.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

Routine StoneChip::DestroyChipFunction() {
    SetMatching(true);
    AudioAssistant::Shot("StoneCrush");
    Ref<Animation> anim = chip->anim;
    // Without an animation, or if Play declines, the closing wait is skipped.
    bool playing = anim && anim->Play("Minimizing");
    co_await WaitSeconds(chip_timing::kStoneCrush);
    SetMatching(false);
    chip->SetScore(1);
    chip->ParentRemove();
    SpawnEffect("StoneCrush", gameObject().position());
    while (playing && anim && anim->IsPlaying("Minimizing"))
        co_await NextFrame();
    world().Destroy(&gameObject());
}

}  // namespace cf
