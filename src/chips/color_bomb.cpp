/*
 * Clears one colour from the board, or spreads another powerup over the colours present.
 * DestroyChipFunction serves the bomb going off alone, while Mix starts ColorMixRoutine for a swap
 * with another powerup. Both are coroutines that run over many frames between SetMatching(true)
 * and SetMatching(false). Because the board can change during their waits, they look chips up
 * again by cell or slot instead of keeping pointers.
 */
#include "chips/color_bomb.h"

#include <array>
#include <vector>

#include "board/slot.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/lightning.h"
#include "chips/powerup_tools.h"
#include "chips/simple_chip.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"

namespace cf {

using namespace powerup;

void ColorBomb::Awake() {
    IBomb::Awake();
    anim = GetComponent<Animation>();
}

bool ColorBomb::Mix(const std::string& function, Chip& secondary) {
    if (function != "ColorMix") return false;
    // The routine outlives this call, so it gets a Ref that can be tested later, not the bare
    // reference.
    StartRoutine(ColorMixRoutine(Ref<Chip>(&secondary)));
    return true;
}

Routine ColorBomb::DestroyChipFunction() {
    if (BirthCheckStops()) co_return;
    SetMatching(true);
    if (anim) anim->Play("ColorBump");
    AudioAssistant::Shot("ColorBombCrush");
    const int w = BoardWidth(), h = BoardHeight();
    int sx = -1, sy = -1;
    CellOf(*chip, sx, sy);
    HitJelly(sx, sy);
    const int colour = chip->id;

    // The first pass only draws lightnings. Its length grows with the number of matching chips, as
    // the wait is skipped for other cells.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (x == sx && y == sy) continue;
            Chip* c = ChipAt(x, y);
            if (!c || c->id != colour) continue;
            Lightning::CreateLightning(3, &gameObject(), &c->gameObject(), color);
            co_await WaitSeconds(chip_timing::kLightningStep);
        }
    co_await WaitSeconds(chip_timing::kVolleyPause);

    // Chips that arrived meanwhile are taken too.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The bomb keeps its slot until ParentRemove below and has the searched colour itself,
            // so without this test it would strike its own cell.
            if (x == sx && y == sy) continue;
            Chip* c = ChipAt(x, y);
            if (!c || c->id != colour) continue;
            c->SetScore(0.3f);
            HitBlocker(x, y, true, false);
            HitJelly(x, y);
            c->DestroyChip();
            co_await WaitSeconds(chip_timing::kStrikeStep);
        }
    co_await WaitSeconds(chip_timing::kVolleyPause);
    SetMatching(false);

    // Matching is already released here; the slot is given up only once the animation has ended.
    while (anim && anim->isPlaying())
        co_await NextFrame();
    chip->ParentRemove();
    world().Destroy(&gameObject());
}

Routine ColorBomb::ColorMixRoutine(Ref<Chip> secondary) {
    SetMatching(true);
    chip->destroyable = false;
    // Copied before the first wait, since the secondary may be gone afterwards. An empty type
    // means that nothing gets planted.
    const std::string type = secondary ? secondary->chipType : "";
    const bool ultra = type == "UltraColorBomb";

    // One plain chip of each colour present, picked at random.
    std::array<std::vector<Chip*>, 6> byColour;
    for (SimpleChip* p : world().FindAll<SimpleChip>()) {
        Chip* c = p->chip.get();
        // This filter must come before the id is used as an index: there are six groups, and a
        // negative id cast to size_t would land far past the end.
        if (!c || c->destroying || !c->slot() || c == secondary.get() || !c->IsColored()) continue;
        byColour[static_cast<size_t>(c->id)].push_back(c);
    }
    // Planting puts a new chip in the cell, so the slot is remembered and the chip is read from it
    // again later.
    struct Target {
        Ref<Slot> slot;
        int colour;
    };
    std::vector<Target> targets;
    for (const auto& group : byColour) {
        if (group.empty()) continue;
        // The upper bound is size - 1: a group of four draws an index from 0 to 3.
        Chip* picked = group[static_cast<size_t>(
            world().random().Range(0, static_cast<int>(group.size()) - 1))];
        targets.push_back({Ref<Slot>(picked->slot()), picked->id});
    }
    co_await WaitSeconds(chip_timing::kVolleyPause);

    AudioAssistant::Shot("ColorBombCrush");
    if (anim) anim->Play("ColorBump");
    for (size_t k = 0; k < targets.size(); ++k) {
        Slot* s = targets[k].slot.get();
        Chip* made =
            (s && !type.empty()) ? PlantPowerup(s->x, s->y, type, targets[k].colour) : nullptr;
        if (made) {
            // A planted powerup is held in its cell until it is set off below. Ultra colour bombs
            // stay in play, so they must remain movable.
            if (!ultra) made->can_move = false;
            Lightning::CreateLightning(3, &gameObject(), &made->gameObject(),
                                       Chip::colors[k % Chip::colors.size()]);
        }
        co_await WaitSeconds(chip_timing::kPlantStep);
    }
    co_await WaitSeconds(chip_timing::kPlantedSettle);
    AdvanceEvent();  // the new powerups pass their birth check from now on

    // New ultra colour bombs stay on the board.
    if (!ultra)
        for (const Target& t : targets) {
            // Sets off whatever chip the slot holds by now; a slot that is gone or empty just
            // costs its wait.
            if (Slot* s = t.slot.get())
                if (Chip* c = s->GetChip()) c->DestroyChip();
            co_await WaitSeconds(chip_timing::kSetOffStep);
        }

    SetMatching(false);
    int sx = 0, sy = 0;
    if (CellOf(*chip, sx, sy)) HitJelly(sx, sy);
    while (anim && anim->isPlaying())
        co_await NextFrame();
    chip->ParentRemove();
    HideOrRemove(*chip);
}

}  // namespace cf
