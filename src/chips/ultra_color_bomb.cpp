/*
 * Destroys plain chips in two passes: the first sweeps the board column by column, plants bombs
 * where needed, draws lightning and collects the targets; the second strikes the collected chips
 * one by one. Both ways in share UltraColorMixRoutine: Mix passes the swapped partner, while
 * DestroyChipFunction first disguises the bomb's own chip as a plain one and passes that.
 */
#include "chips/ultra_color_bomb.h"

#include <optional>
#include <vector>

#include "board/slot.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/lightning.h"
#include "chips/powerup_tools.h"
#include "chips/simple_chip.h"
#include "platform/animation.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

using namespace powerup;

void UltraColorBomb::Awake() {
    IBomb::Awake();
    anim = GetComponent<Animation>();
}

bool UltraColorBomb::Mix(const std::string& function, Chip& secondary) {
    if (function != "UltraColorMix") return false;
    StartRoutine(UltraColorMixRoutine(Ref<Chip>(&secondary)));
    return true;
}

Routine UltraColorBomb::DestroyChipFunction() {
    if (BirthCheckStops()) co_return;
    // The search goes by component class, so a stone, which only reports the type name SimpleChip,
    // is not among the chips to pick from.
    std::vector<SimpleChip*> plain = world().FindAll<SimpleChip>();
    if (plain.empty()) {
        // Nothing to take: it stays on the board as a normal chip that a later request may set
        // off. Marked as being destroyed for ever it would hold up the end of the level.
        chip->destroying = false;
        co_return;
    }
    SimpleChip* picked =
        plain[static_cast<size_t>(world().random().Range(0, static_cast<int>(plain.size()) - 1))];
    // With the picked colour and the plain type on its own chip, the routine below reads itself as
    // a plain partner: one colour, no planting.
    chip->id = picked->chip ? picked->chip->id : chip->id;
    chip->chipType = "SimpleChip";
    co_await UltraColorMixRoutine(chip);
}

Routine UltraColorBomb::UltraColorMixRoutine(Ref<Chip> secondary) {
    SetMatching(true);
    chip->destroyable = false;
    if (anim) anim->Play("UltraColorBump");
    AudioAssistant::Shot("ColorBombCrush");
    const int w = BoardWidth(), h = BoardHeight();
    int sx = -1, sy = -1;
    CellOf(*chip, sx, sy);
    HitJelly(sx, sy);

    // The secondary is hidden and goes soon: what it was is read now.
    const std::string type = secondary ? secondary->chipType : "SimpleChip";
    // A plain partner gives only its colour, an ultra bomb sets `every`, and any other type sets
    // `convert`: a bomb with id 2 turns each matching chip of id 2 into that bomb type first.
    // Without a partner the colour is -1.
    const int colour = secondary ? secondary->id : -1;
    const bool every = type == "UltraColorBomb";
    const bool convert = type != "SimpleChip" && !every;
    std::optional<Color> tint;
    if (colour >= 0 && colour <= 5) tint = Chip::colors[static_cast<size_t>(colour)];

    std::vector<Ref<Chip>> taken;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (x == sx && y == sy) continue;
            Chip* c = ChipAt(x, y);
            if (!c || c == secondary.get() || c->chipType != "SimpleChip") continue;
            if (!every && c->id != colour) continue;
            if (convert)
                if (Chip* made = PlantPowerup(x, y, type, colour)) made->can_move = false;
            co_await WaitSeconds(chip_timing::kStrikeStep);
            // The cell is read again because the planting or the wait may have changed what stands
            // there; the present chip is the one taken.
            if (Chip* now = ChipAt(x, y)) {
                // A chip without a colour (a stone) gets a white lightning.
                Color look = tint               ? *tint
                             : now->IsColored() ? Chip::colors[static_cast<size_t>(now->id)]
                                                : Color::white();
                Lightning::CreateLightning(3, &gameObject(), &now->gameObject(), look);
                taken.emplace_back(now);
            }
        }
    co_await WaitSeconds(chip_timing::kVolleyPause);
    AdvanceEvent();

    for (const Ref<Chip>& ref : taken) {
        Chip* c = ref.get();
        // An earlier strike can already have set off or removed a chip collected later, so each
        // one is checked when its turn comes.
        if (!c || c->destroying) continue;
        c->SetScore(0.3f);
        int x = 0, y = 0;
        if (Slot* s = c->slot()) {
            x = s->x;
            y = s->y;
            HitBlocker(x, y, true, false);
            HitJelly(x, y);
        }
        c->DestroyChip();
        co_await WaitSeconds(chip_timing::kStrikeStep);
    }
    co_await WaitSeconds(chip_timing::kVolleyPause);
    // The bomb's own cell takes a second jelly hit here; its position was stored at the start.
    HitJelly(sx, sy);

    while (anim && anim->isPlaying())
        co_await NextFrame();
    SetMatching(false);
    chip->ParentRemove();
    HideOrRemove(*chip);
}

}  // namespace cf
