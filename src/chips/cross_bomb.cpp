/*
 * Fires destruction along the straight lines listed in `sides`. A plain blast and the mix of two
 * cross bombs both free their slot and pass the cell to Wave, which freezes the lines and then
 * crushes them step by step. CrossSimpleMixRoutine runs its own three-cell-wide blast from the
 * same Freez and Crush helpers. LineMix only widens `sides` and then takes the ordinary way of
 * destruction. The routines hold matching from the start of the blast until its last cell is done.
 */
#include "chips/cross_bomb.h"

#include "board/slot.h"
#include "board/utils.h"
#include "chips/branch.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/powerup_tools.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

using namespace powerup;

namespace {

// Gives the second half of a child's name: with the prefix "Side", Side::Left finds "SideLeft".
// Diagonal sides give an empty string.
const char* ArmName(Side s) {
    switch (s) {
        case Side::Left:
            return "Left";
        case Side::Right:
            return "Right";
        case Side::Top:
            return "Top";
        case Side::Bottom:
            return "Bottom";
        default:
            return "";
    }
}

bool Has(const std::vector<Side>& sides, Side s) {
    for (Side t : sides)
        if (t == s) return true;
    return false;
}

// Removes the children `prefix` + side of the straight sides the bomb does not fire along.
void DropUnusedArms(SceneObject& o, const std::vector<Side>& sides, const std::string& prefix) {
    // With the sides Left and Right, the top and bottom children go; with all four sides nothing
    // is removed. A child that is not found is skipped.
    for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom})
        if (!Has(sides, s))
            if (SceneObject* arm = o.Find(prefix + ArmName(s))) World::Current().Destroy(arm);
}

// A spark where the wave passes over a cell of the board.
void WaveSpark(int x, int y) {
    if (Slot* s = Slot::GetSlot(x, y))
        SpawnBoardEffect("LineWaveSpark", s->gameObject().position());
}

}  // namespace

void CrossBomb::Awake() {
    IBomb::Awake();
    anim = GetComponent<Animation>();
}

bool CrossBomb::Mix(const std::string& function, Chip& secondary) {
    if (function == "CrossSimpleMix") {
        StartRoutine(CrossSimpleMixRoutine(Ref<Chip>(&secondary)));
    } else if (function == "CrossMix") {
        StartRoutine(CrossMixRoutine(Ref<Chip>(&secondary)));
    } else if (function == "LineMix") {
        // Unlike the two mixes above, this one starts no routine here but destroys the bomb's chip
        // directly.
        LineMix(secondary);
    } else {
        return false;
    }
    return true;
}

// The result tells nothing about a hit: a cell on the board without a chip still gives true, so a
// wave crosses gaps and ends only past the edge.
bool CrossBomb::Crush(int x, int y) {
    HitBlocker(x, y, false, true);
    HitJelly(x, y);
    if (Chip* c = ChipAt(x, y)) {
        c->SetScore(0.3f);
        c->DestroyChip();
        if (Slot* s = Slot::GetSlot(x, y)) Explode(s->gameObject().position(), 3, 20);
    }
    return OnBoard(x, y);
}

// Only a Branch spares the chip; under any other block it is frozen too.
bool CrossBomb::Freez(int x, int y) {
    if (Slot* s = Slot::GetSlot(x, y))
        if (Chip* c = s->GetChip(); c && c->destroyable)
            if (!s->block || !dynamic_cast<Branch*>(s->block.get())) c->can_move = false;
    return OnBoard(x, y);
}

void CrossBomb::LineMix(Chip& /*secondary*/) {
    // Set before DestroyChip, because DestroyChipFunction reads `sides` both for the arms it keeps
    // and for the wave.
    sides = {Side::Top, Side::Bottom, Side::Right, Side::Left};
    // The player set it off on purpose: made in this very event or not, it goes.
    birth = -1;
    chip->DestroyChip();
}

// The directions are taken by value, so the list lives in the coroutine's own frame across its
// waits.
Routine CrossBomb::Wave(int sx, int sy, std::vector<Side> directions, float step) {
    // Every chip on the lines is frozen at once, before the wave starts.
    for (int d = 1;; ++d) {
        // `|=` makes the call for every side; a short-circuiting || would skip the remaining arms
        // after the first hit. The loop ends when all arms are off the board. With columns 0 to 8
        // and a bomb at x = 2 firing Left and Right, the left arm leaves at d = 3 and the right
        // one at d = 7, where it stops.
        bool any = false;
        for (Side s : directions)
            any |= Freez(sx + Utils::SideOffsetX(s) * d, sy + Utils::SideOffsetY(s) * d);
        if (!any) break;
    }
    for (int d = 1;; ++d) {
        // The wait comes first, so the cell at distance d is struck after d steps.
        co_await WaitSeconds(step);
        bool any = false;
        for (Side s : directions) {
            const int x = sx + Utils::SideOffsetX(s) * d, y = sy + Utils::SideOffsetY(s) * d;
            WaveSpark(x, y);
            any |= Crush(x, y);
        }
        if (!any) {
            co_await WaitSeconds(chip_timing::kWaveEnd);
            break;
        }
    }
}

Routine CrossBomb::DestroyChipFunction() {
    if (BirthCheckStops()) co_return;

    // The bomb settles into its slot before it fires, once a knock-back has let it go (pulling
    // against the push would hold both for ever).
    while (chip->slot()) {
        const Vec3 push = chip->impulse;
        if (push.x == 0 && push.y == 0 && push.z == 0) {
            Vec3 p = gameObject().localPosition();
            if (p.x == 0 && p.y == 0) break;
            // At 10 units per second a bomb half a unit off centre needs about 0.05 seconds. The
            // target keeps the bomb's own z, which is why the test above looks at x and y alone.
            gameObject().SetLocalPosition(MoveTowards(p, Vec3{0, 0, p.z}, 10 * Time::deltaTime()));
        }
        co_await NextFrame();
    }

    SetMatching(true);
    DropUnusedArms(gameObject(), sides, "Side");
    if (anim) anim->Play("CrossBump");
    AudioAssistant::Shot("CrossBombCrush");

    int sx = 0, sy = 0;
    // The cell is read while the bomb may still hold its slot; after ParentRemove the blast works
    // from these numbers alone.
    const bool onBoard = CellOf(*chip, sx, sy);
    chip->ParentRemove();
    if (onBoard) {
        // Wave starts at distance 1, so the bomb's own cell is dealt with here, with an unforced
        // hit where Crush uses a forced one.
        HitBlocker(sx, sy, false, false);
        HitJelly(sx, sy);
        SpawnBoardEffect("CrossBombFlash", gameObject().position());
        co_await Wave(sx, sy, sides, chip_timing::kLineWaveStep);
    }

    SetMatching(false);
    co_await WaitClip(anim, "CrossBump");
    world().Destroy(&gameObject());
}

Routine CrossBomb::CrossSimpleMixRoutine(Ref<Chip> /*secondary*/) {
    SetMatching(true);
    // Besides marking the bomb itself, this makes Freez pass over it when the lines below include
    // its own cell.
    chip->destroyable = false;
    AdvanceEvent();

    const Vec3 at = gameObject().position();
    SceneObject& effect = SpawnBoardEffect("SimpleCrossMixEffect", at);
    AudioAssistant::Shot("CrossBombCrush");
    DropUnusedArms(effect, sides, "Wave");
    chip->Minimize();
    int sx = 0, sy = 0;
    const bool onBoard = CellOf(*chip, sx, sy);
    co_await WaitSeconds(chip_timing::kCrossMixWindUp);

    if (onBoard) {
        HitJelly(sx, sy);
        HitBlocker(sx, sy, false, false);
        const bool right = Has(sides, Side::Right), top = Has(sides, Side::Top),
                   left = Has(sides, Side::Left), bottom = Has(sides, Side::Bottom);
        // Lines three cells wide: the bomb's row or column and the two beside it.
        auto across = [&](int i, auto&& hit) {
            // For a bomb at (4, 4) and i = 3, the right arm covers (7, 5), (7, 4) and (7, 3).
            if (right)
                for (int k : {1, 0, -1})
                    hit(sx + i, sy + k);
            if (top)
                for (int k : {-1, 0, 1})
                    hit(sx + k, sy + i);
            if (left)
                for (int k : {1, 0, -1})
                    hit(sx - i, sy + k);
            if (bottom)
                for (int k : {-1, 0, 1})
                    hit(sx + k, sy - i);
        };
        // No wait inside this loop: all lines are frozen before the first blast. Steps beyond the
        // edge do nothing, since Freez finds no slot there.
        for (int i = 0; i <= 11; ++i)
            across(i, [](int x, int y) { Freez(x, y); });

        // The eight neighbours, one time each. Using `across` for step 1 would hit (1, 1) from
        // both the right and the top arm, and with only Left and Right it would miss the cells
        // straight above and below.
        static constexpr int ring[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                           {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        // The reach is fixed at 11 cells, and the loop runs its full length even when the edge is
        // nearer.
        for (int i = 1; i <= 11; ++i) {
            AdvanceEvent();
            if (i == 1) {
                for (const auto& o : ring)
                    Crush(sx + o[0], sy + o[1]);
            } else {
                across(i, [](int x, int y) {
                    WaveSpark(x, y);
                    Crush(x, y);
                });
            }
            // One push per arm, from its middle cell, and only where a slot exists.
            for (Side s : sides)
                if (Slot* slot = Slot::GetSlot(sx + Utils::SideOffsetX(s) * i,
                                               sy + Utils::SideOffsetY(s) * i))
                    Explode(slot->gameObject().position(), 3, 10);
            co_await WaitSeconds(chip_timing::kCrossBlastStep);
        }
    }

    SetMatching(false);
    HideOrRemove(*chip);
}

Routine CrossBomb::CrossMixRoutine(Ref<Chip> /*secondary*/) {
    SetMatching(true);
    chip->destroyable = false;
    AdvanceEvent();

    SpawnBoardEffect("CrossMixEffect", gameObject().position());
    AudioAssistant::Shot("CrossBombCrush");
    chip->Minimize();

    int sx = 0, sy = 0;
    const bool onBoard = CellOf(*chip, sx, sy);
    chip->ParentRemove();
    if (onBoard) {
        HitBlocker(sx, sy, false, false);
        HitJelly(sx, sy);
        // All eight directions, whatever `sides` holds, so mixing a two-sided bomb also gives the
        // full star.
        std::vector<Side> star(Utils::allSides.begin(), Utils::allSides.end());
        co_await Wave(sx, sy, std::move(star), chip_timing::kStarWaveStep);
    }

    SetMatching(false);
    HideOrRemove(*chip);
}

}  // namespace cf
