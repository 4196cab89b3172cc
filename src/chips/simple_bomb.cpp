/*
 * Blasts the cells around a bomb, either the eight neighbours after a fuse or, in a mix, a wider
 * diamond. Both routines find their centre with CellOf and hold SetMatching on from before the
 * blast until after it. The single bomb leaves its slot before it strikes, while the mixed one
 * stays and is made indestructible instead.
 */
#include "chips/simple_bomb.h"

#include <cstdlib>

#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/powerup_tools.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

using namespace powerup;

void SimpleBomb::Awake() {
    IBomb::Awake();
    anim = GetComponent<Animation>();
}

bool SimpleBomb::Mix(const std::string& function, Chip& secondary) {
    if (function != "SimpleMix") return false;
    StartRoutine(SimpleMixRoutine(Ref<Chip>(&secondary)));
    return true;
}

void SimpleBomb::NeighborMustDie(int x, int y) {
    // A cell without a slot is skipped whole, which covers neighbours missing at the board's edge.
    if (!Slot::GetSlot(x, y)) return;
    if (Chip* c = ChipAt(x, y)) {
        c->SetScore(0.3f);
        c->DestroyChip();
    }
    HitBlocker(x, y, false, false);
    HitJelly(x, y);
}

void SimpleBomb::Crush(int x, int y) {
    HitBlocker(x, y, false, true);
    HitJelly(x, y);
    if (Chip* c = ChipAt(x, y)) {
        c->SetScore(0.3f);
        c->DestroyChip();
    }
}

Routine SimpleBomb::DestroyChipFunction() {
    // Stopping here comes before SetMatching(true), so nothing has to be undone.
    if (BirthCheckStops()) co_return;
    SetMatching(true);
    co_await WaitSeconds(chip_timing::kBombFuse);

    if (anim) anim->Play("SimpleBump");
    AudioAssistant::Shot("BombCrush");
    int sx = 0, sy = 0;
    // The cell is read while the chip may still have its slot; after ParentRemove, CellOf could
    // only guess by distance.
    const bool onBoard = CellOf(*chip, sx, sy);
    chip->ParentRemove();
    co_await WaitSeconds(chip_timing::kBombBlastGap);

    const Vec3 at = gameObject().position();
    SpawnBoardEffect("SimpleBombBlast", at);
    if (onBoard) {
        HitJelly(sx, sy);
        for (Side side : Utils::allSides)
            NeighborMustDie(sx + Utils::SideOffsetX(side), sy + Utils::SideOffsetY(side));
    }
    Explode(at, 5, 10);
    co_await WaitSeconds(chip_timing::kBombAfterBlast);

    SetMatching(false);
    // Matching has already been released; the object stays only until its clip has played out.
    co_await WaitClip(anim, "SimpleBump");
    world().Destroy(&gameObject());
}

// The distance is counted in steps along rows and columns: from (4, 4), cell (6, 5) is 2 + 1 = 3
// away and is crushed, while (6, 6) at 4 is not. The loops cover only the board, so its edges cut
// the diamond.
Routine SimpleBomb::SimpleMixRoutine(Ref<Chip> /*secondary*/) {
    SetMatching(true);
    chip->destroyable = false;  // its own blast must not set it off
    AdvanceEvent();

    const Vec3 at = gameObject().position();
    SpawnBoardEffect("SimpleMixEffect", at);
    AudioAssistant::Shot("BombCrush");
    AdvanceEvent();
    chip->Minimize();

    int sx = 0, sy = 0;
    const bool onBoard = CellOf(*chip, sx, sy);
    AdvanceEvent();

    // The diamond of 25 cells around the bomb, its own cell included.
    if (onBoard)
        for (int x = 0; x < BoardWidth(); ++x)
            for (int y = 0; y < BoardHeight(); ++y)
                if (std::abs(sx - x) + std::abs(sy - y) <= 3) Crush(x, y);
    Explode(at, 5, 30);
    co_await WaitSeconds(chip_timing::kDoubleBombBlast);

    SetMatching(false);
    while (anim && anim->isPlaying())
        co_await NextFrame();
    if (onBoard) HitBlocker(sx, sy, false, false);
    HideOrRemove(*chip);
}

}  // namespace cf
