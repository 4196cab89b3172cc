// The move search: every pair of neighbouring cells is tried by swapping its two chips in
// place, analysing both cells and swapping them back.

#include <string>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

// Moves `c` into `holder`, keeping its offset from the slot it stood on, so that swapping twice
// puts every chip back exactly where it was.
void PutInPlace(SlotForChip& holder, Chip& c) {
    Vec3 local = c.gameObject().localPosition();
    holder.SetChip(&c);
    c.gameObject().SetLocalPosition(local);
}

struct CellResult {
    std::string type;
    int potential = 0;
    std::optional<Solution> solution;
};

// The chip a cell holds, or null.
Chip* ChipIn(int x, int y) {
    Slot* s = Slot::GetSlot(x, y);
    return s && s->slotForChip ? s->slotForChip->GetChip() : nullptr;
}

// A cell of a pair, once the pair's chips are exchanged: both cells hold a chip.
CellResult Analyse(int x, int y) {
    CellResult r;
    Slot* s = Slot::GetSlot(x, y);
    SlotForChip* holder = s ? s->slotForChip.get() : nullptr;
    Chip* c = holder ? holder->GetChip() : nullptr;
    if (!c) return r;
    r.type = c->chipType;
    std::optional<Solution> line = holder->MatchAnaliz();
    if (line) {
        r.potential = line->potential;
        r.solution = std::move(line);
    }
    if (std::optional<Solution> square = holder->MatchSquareAnaliz();
        square && square->potential > r.potential) {
        r.potential = square->potential;
        r.solution = std::move(square);
    }
    return r;
}

}  // namespace

void SessionAssistant::AnalizSwap(const Move& move) {
    Slot* a = Slot::GetSlot(move.fromX, move.fromY);
    Slot* b = Slot::GetSlot(move.toX, move.toY);
    if (!a || !b || !a->slotForChip || !b->slotForChip) return;
    Chip* ca = a->GetChip();
    Chip* cb = b->GetChip();
    if (!ca || !cb) return;
    PutInPlace(*a->slotForChip, *cb);
    PutInPlace(*b->slotForChip, *ca);
}

std::vector<Move> SessionAssistant::FindMoves() {
    std::vector<Move> moves;
    const FieldAssistant& fa = Require(FieldAssistant::main(), "FieldAssistant");
    if (!fa.isActiveAndEnabled() || !fa.field) return moves;
    const Field& f = *fa.field;
    const LevelProfile& level = LevelProfile::InPlay();
    const int w = std::min(level.width, f.width), h = std::min(level.height, f.height);

    // Two chips of other colours, neither under a blocker, with no wall between them. The
    // chips themselves, not the field's chip values: a cell whose chip was destroyed in place
    // keeps that chip's value, and an empty cell beside an ultra colour bomb looked like a mix.
    auto qualifies = [&](int x1, int y1, int x2, int y2, bool wall) {
        if (!f.GetSlot(x1, y1) || !f.GetSlot(x2, y2) || wall) return false;
        if (f.blocks(x1, y1) >= 1 || f.blocks(x2, y2) >= 1) return false;
        const Chip* c1 = ChipIn(x1, y1);
        const Chip* c2 = ChipIn(x2, y2);
        return c1 && c2 && c1->id != c2->id;
    };
    auto tryPair = [&](int x1, int y1, int x2, int y2) {
        Move m;
        m.fromX = x1, m.fromY = y1, m.toX = x2, m.toY = y2;
        AnalizSwap(m);
        CellResult first = Analyse(x1, y1);
        CellResult second = Analyse(x2, y2);
        AnalizSwap(m);
        m.potencial = first.potential + second.potential;
        if (second.potential > first.potential)
            m.solution = std::move(second.solution);
        else
            m.solution = first.solution ? std::move(first.solution) : std::move(second.solution);
        // Two special chips are a move when they mix (every pair of powerups does). A sugar drop
        // or a stone beside a powerup mixes with nothing and the swap swings back: counted as a
        // move, a board with only such pairs would never be shuffled and the level would stall.
        if (Mix::ContainsThisMix(first.type, second.type)) m.potencial += 100;
        if (m.potencial > 0) moves.push_back(std::move(m));
    };

    for (int x = 0; x + 1 < w; ++x)
        for (int y = 0; y < h; ++y)
            if (qualifies(x, y, x + 1, y, f.wallsV(x, y))) tryPair(x, y, x + 1, y);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y + 1 < h; ++y)
            if (qualifies(x, y, x, y + 1, f.wallsH(x, y))) tryPair(x, y, x, y + 1);
    return moves;
}

}  // namespace cf
