/*
 * Runs the heart's destruction as one main routine and six branches that share `chips` and
 * `branchCount`. Each branch walks at random from the heart's cell and records what it strikes in
 * `chips`, so no two branches take the same chip. The main routine waits until the branches have
 * set the count to -1, then plays the closing clip and destroys the heart. A mix enters through
 * RainbowMix and passes on the partner's type for the branches to plant.
 */
#include "chips/rainbow_heart.h"

#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/lightning.h"
#include "chips/powerup_tools.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

using namespace powerup;

void RainbowHeart::Awake() {
    IBomb::Awake();
    anim = GetComponent<Animation>();
}

bool RainbowHeart::Mix(const std::string& function, Chip& secondary) {
    if (function != "RainbowMix") return false;
    RainbowMix(secondary);
    return true;
}

void RainbowHeart::RainbowMix(Chip& secondary) {
    // The destruction routine ends at once for a chip that is not marked as being destroyed, so
    // the mark has to come first.
    chip->destroying = true;
    StartRoutine(DestroyChipFunction(secondary.chipType, true));
}

bool RainbowHeart::Taken(const Chip* c) const {
    for (const Ref<Chip>& t : chips)
        if (t.get() == c) return true;
    return false;
}

Routine RainbowHeart::DestroyChipFunction() {
    return DestroyChipFunction("", false);
}

Routine RainbowHeart::DestroyChipFunction(std::string powerup, bool mixed) {
    if (!mixed && BirthCheckStops()) co_return;
    if (!chip->destroying) co_return;

    if (anim) anim->Play("RainbowHeartCrush");
    AudioAssistant::Shot("RainbowHeartCrush");
    SetMatching(true);
    AdvanceEvent();
    // Without a slot this stays null: each branch then misses ten times and ends without a strike.
    start_ = chip->slot();
    int sx = 0, sy = 0;
    if (CellOf(*chip, sx, sy)) HitJelly(sx, sy);
    SpawnBoardEffect("RainbowHeartBurst", gameObject().position());
    // The heart counts as taken from the start, so no branch can hop back onto it.
    chips.emplace_back(chip);
    // Set before any branch starts, because each one counts it down when it ends.
    branchCount = kBranches;
    for (int i = 0; i < kBranches; ++i)
        StartRoutine(LightningBranch(powerup));

    world().log().Debug("RainbowHeart", "Wait");
    while (branchCount != -1)
        co_await NextFrame();

    SetMatching(false);
    co_await PlayAndWait(anim, "RainbowHeartDestroy");
    chip->ParentRemove();
    world().Destroy(&gameObject());
}

Routine RainbowHeart::LightningBranch(std::string powerup) {
    co_await WaitSeconds(chip_timing::kBranchStart);
    Ref<Slot> current = start_;
    int steps = kSteps, failures = kFailures;
    Ref<Lightning> lightning;
    while (steps > 0 && failures > 0) {
        Side side = Utils::allSides[static_cast<size_t>(world().random().Range(0, 7))];
        Slot* here = current.get();
        Slot* next = here ? (*here)[side] : nullptr;
        Chip* from = here ? here->GetChip() : nullptr;
        Chip* to = next ? next->GetChip() : nullptr;
        if (!to || to->destroying || !from || Taken(to)) {
            // Misses add up over the whole walk and are not reset by a hit. They cost no time, as
            // the next pick follows in the same frame.
            --failures;
            continue;
        }
        chips.emplace_back(to);
        if (lightning) lightning->Remove();
        lightning = Lightning::CreateLightning(
            0, &from->gameObject(), &to->gameObject(),
            to->IsColored() ? Chip::colors[static_cast<size_t>(to->id)] : Color::white());
        --steps;
        // The first step leaves the heart itself, which is already going.
        from->SetScore(0.3f);
        // A struck chip goes one step late because the next bolt starts from it: on a path heart,
        // A, B, the second step destroys A, and B is left for the end of the routine.
        from->DestroyChip();
        current = next;
        co_await WaitSeconds(chip_timing::kStrikeStep);
    }

    Slot* end = current.get();
    Chip* last = end ? end->GetChip() : nullptr;
    // A branch that took nothing ends on the heart's own cell: it plants nothing there.
    if (!powerup.empty() && end && last != chip.get()) {
        // Hearts and ultra colour bombs stay on the board; the others are spent at once.
        const bool stays = powerup == "RainbowHeart" || powerup == "UltraColorBomb";
        // -1 lets PlantPowerup draw a colour when the last chip has none.
        int colour = last && last->IsColored() ? last->id : -1;
        if (Chip* made = PlantPowerup(end->x, end->y, powerup, colour)) {
            Ref<Chip> planted(made);
            if (!stays) made->can_move = false;
            Vec3 p = made->gameObject().localPosition();
            made->gameObject().SetLocalPosition({0, 0, p.z});
            co_await NextFrame();
            if (!stays && planted) {
                while (planted && planted->anim && planted->anim->isPlaying())
                    co_await NextFrame();
                AdvanceEvent();
                if (planted) planted->DestroyChip();
            }
        }
    }

    if (lightning) lightning->Remove();
    // A powerup that stays survives this by its birth check.
    if (Slot* s = current.get())
        if (Chip* c = s->GetChip()) c->DestroyChip();

    // The last branch brings the count to 0, which ends the wait of the others; whether they then
    // see 0 or -1, they leave the loop.
    --branchCount;
    while (branchCount > 0)
        co_await NextFrame();
    branchCount = -1;
}

}  // namespace cf
