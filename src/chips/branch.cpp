/*
 * Pins a slot by turning off both its gravity flag and its SlotGravity component until one hit is
 * accepted. BlockCrush restores the flag; OnDestroy restores the component and clears the slot's
 * link, so these two also follow a removal without a hit.
 */
#include "chips/branch.h"

#include "board/slot.h"
#include "board/slot_gravity.h"
#include "chips/effects.h"
#include "platform/world.h"

namespace cf {

void Branch::Start() {
    gameObject().SetLocalRotation(world().fxRandom().Range(0.0f, 360.0f));
}

void Branch::Initialize() {
    if (Slot* s = slot.get()) {
        gravity = s->slotGravity;
        s->gravity = false;
        s->ContentsChanged();
    }
    if (gravity) gravity->SetEnabled(false);
    TakeHit();
}

void Branch::BlockCrush(bool force) {
    // A pending destruction refuses even a forced hit, so it cannot score again.
    if (HitAlreadyTaken(force) || gameObject().destroyPending()) return;
    TakeHit();
    ShowInField(0);
    SpawnEffect("BranchCrush", gameObject().position());
    if (Slot* s = slot.get()) {
        s->gravity = true;
        s->ContentsChanged();
        s->SetScore(1);
    }
    // Gone at once, so that the shadows below are computed without it.
    world().DestroyImmediate(&gameObject());
    SlotGravity::Reshading();
}

void Branch::OnDestroy() {
    if (gravity) gravity->SetEnabled(true);
    if (Slot* s = slot.get(); s && s->block == this) s->block.reset();
}

}  // namespace cf
