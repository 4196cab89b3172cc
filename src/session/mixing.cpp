// Two special chips swapped onto each other: the first mixing rule of their types names the
// routine that the rule's target chip runs, with the other chip as its argument.

#include "board/slot.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"

namespace cf {

bool Mix::ContainsThisMix(const std::string& a, const std::string& b) {
    return FindMix(a, b) != nullptr;
}

const Mix* Mix::FindMix(const std::string& a, const std::string& b) {
    for (const auto& m : Require(SessionAssistant::main(), "SessionAssistant").mixes)
        if (m.Compare(a, b)) return &m;
    return nullptr;
}

void SessionAssistant::MixChips(Chip* a, Chip* b) {
    if (!a || !b) return;
    const Mix* rule = Mix::FindMix(a->chipType, b->chipType);
    if (!rule) return;
    const std::string function = rule->function;
    // The target is the chip of the rule's first type; the one that stood still when both are.
    Chip* target = nullptr;
    Chip* secondary = nullptr;
    if (b->chipType == rule->pair.a) {
        target = b;
        secondary = a;
    } else if (a->chipType == rule->pair.a) {
        target = a;
        secondary = b;
    } else {
        world().log().Error("Session", "It can't be mixed, because there is no target chip");
        return;
    }
    Ref<Chip> keep(target);
    Ref<Chip> other(secondary);
    if (Slot* s = b->slot()) s->SetChip(target);
    secondary->HideChip(false);
    if (!keep || !other) return;
    ++PlayTally::Current().mixes;
    if (!keep->gameObject().SendMessage(function, std::any(other.get())))
        world().log().Error(
            "Session", "the chip " + keep->chipType + " has no mix routine '" + function + "'");
}

}  // namespace cf
