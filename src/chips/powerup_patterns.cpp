// The powerups' patterns for the potential heuristic (GetDangeredChips): the chips that setting
// each powerup off would take along, chains included. Their routines live in their own files.

#include <algorithm>

#include "board/slot.h"
#include "board/slot_gravity.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "chips/color_bomb.h"
#include "chips/cross_bomb.h"
#include "chips/ladybird.h"
#include "chips/powerup_tools.h"
#include "chips/rainbow_heart.h"
#include "chips/simple_bomb.h"
#include "chips/ultra_color_bomb.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

namespace {

bool Holds(const std::vector<Chip*>& stack, const Chip* c) {
    return std::find(stack.begin(), stack.end(), c) != stack.end();
}

// Adds the behaviour's own chip; false when it was there already (nothing more to add).
bool AddOwn(const Ref<Chip>& chip, std::vector<Chip*>& stack) {
    if (!chip || Holds(stack, chip.get())) return false;
    stack.push_back(chip.get());
    return true;
}

}  // namespace

void AddChipsOfColour(int colour, const Chip* except, std::vector<Chip*>& stack) {
    const int w = powerup::BoardWidth(), h = powerup::BoardHeight();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Slot* s = Slot::GetSlot(x, y);
            Chip* c = s ? s->GetChip() : nullptr;
            if (c && c != except && c->id == colour) c->GetDangeredChips(stack);
        }
}

// --- SimpleBomb -----------------------------------------------------------------------------

void SimpleBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    if (!AddOwn(chip, stack)) return;
    Slot* s = chip->slot();
    if (!s) return;
    for (Side side : Utils::allSides)
        if (Slot* n = (*s)[side])
            if (Chip* c = n->GetChip()) c->GetDangeredChips(stack);
}

// --- CrossBomb ------------------------------------------------------------------------------

void CrossBomb::Configure(const Props& p) {
    // "bombType": the component list already uses "type" for the component's own type.
    p.CheckKnown({"bombType", "sides"});
    type = p.String("bombType", type);
    if (p.Has("sides")) {
        sides.clear();
        for (const std::string& name : p.Strings("sides")) {
            Side s = Side::Null;
            if (!ParseSide(name, s) || !Utils::IsStraight(s))
                p.Fail("sides", "unknown side '" + name + "' (Left, Right, Top or Bottom)");
            sides.push_back(s);
        }
    }
}

void CrossBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    if (!chip || Holds(stack, chip.get())) return;
    Slot* s = chip->slot();
    if (!s) return;
    stack.push_back(chip.get());
    const int w = powerup::BoardWidth(), h = powerup::BoardHeight();
    // The whole row and column, whatever the sides: the row takes chips of the bomb's colour.
    for (int x = 0; x < w; ++x) {
        if (x == s->x) continue;
        Slot* o = Slot::GetSlot(x, s->y);
        if (Chip* c = o ? o->GetChip() : nullptr; c && c->id == chip->id)
            c->GetDangeredChips(stack);
    }
    for (int y = 0; y < h; ++y) {
        if (y == s->y) continue;
        Slot* o = Slot::GetSlot(s->x, y);
        if (Chip* c = o ? o->GetChip() : nullptr) c->GetDangeredChips(stack);
    }
}

// --- ColorBomb, UltraColorBomb --------------------------------------------------------------

void ColorBomb::Configure(const Props& p) {
    p.CheckKnown({"color"});
    color = p.Colour("color", color);
}

void ColorBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    if (!AddOwn(chip, stack)) return;
    AddChipsOfColour(chip->id, chip.get(), stack);
}

void UltraColorBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    if (!AddOwn(chip, stack)) return;
    AddChipsOfColour(chip->id, chip.get(), stack);
}

// --- RainbowHeart ---------------------------------------------------------------------------

void RainbowHeart::GetDangeredChips(std::vector<Chip*>& stack) {
    if (!chip || Holds(stack, chip.get())) return;
    // Every chip on the board; chains are not followed.
    for (Chip* c : World::Current().FindAll<Chip>())
        if (!c->destroying && c->parentSlot && !Holds(stack, c)) stack.push_back(c);
}

// --- Ladybird -------------------------------------------------------------------------------

void Ladybird::GetDangeredChips(std::vector<Chip*>& stack) {
    AddOwn(chip, stack);
}

}  // namespace cf
