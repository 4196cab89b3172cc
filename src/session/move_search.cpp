// The move search: every pair of neighbouring cells is tried by swapping its two chips in
// place, analysing both cells and swapping them back. While the board rests the swap is made on
// a grid of colours, and on the holders' links for a cell that may match; what the scene's own
// swap would leave is put right after.

#include <algorithm>
#include <string>
#include <utility>

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/match_grid.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/scene_object.h"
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

const std::string kNoType;

struct CellResult {
    const std::string* type = &kNoType;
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
    r.type = &c->chipType;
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

// What SetParent, keeping the world transform, leaves of an object's local rotation and scale
// as it goes from under `from` to under `to`: the same sums and quotients, which need not give
// the floats back when the object returns.
void Reparented(SceneObject& o, const SceneObject& from, const SceneObject& to) {
    float rotation = 0;
    rotation += o.localRotation();
    Vec3 scale = o.localScale();
    for (const SceneObject* p = &from; p; p = p->parent()) {
        rotation += p->localRotation();
        scale = Vec3::Scale(scale, p->localScale());
    }
    const Vec3 parent = to.lossyScale();
    auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
    o.SetLocalRotation(rotation - to.rotation());
    o.SetLocalScale({safe(scale.x, parent.x), safe(scale.y, parent.y), safe(scale.z, parent.z)});
}

// The search's exchange of a pair's chips, made on the holders' links alone while the board
// rests. AnalizSwap moves each chip's object under the other slot and back, which the analysis
// never looks at but the board keeps: the transform's rounding (Reparent) and, for every cell it
// touched, its chip woken, last among the slot's children and written into the logical field,
// and the falling rules around it looking again (Settle, once per cell after the search).
class LinkExchange {
  public:
    // Whether the pair can be exchanged so: each chip in its own holder under its own, active
    // slot, and the analysis blind to where the objects are (matchability reads positions only
    // while chips fall).
    static bool Possible(const SessionAssistant* session, Slot& a, Slot& b) {
        if (session && session->gravity != 0) return false;
        return Settled(a) && Settled(b);
    }

    LinkExchange(Slot& a, Slot& b) : a_(*a.slotForChip), b_(*b.slotForChip) { Swap(); }
    ~LinkExchange() { Swap(); }
    LinkExchange(const LinkExchange&) = delete;
    LinkExchange& operator=(const LinkExchange&) = delete;

    // AnalizSwap's two exchanges as the chips' transforms see them.
    static void Reparent(Slot& a, Slot& b) {
        SceneObject& ca = a.GetChip()->gameObject();
        SceneObject& cb = b.GetChip()->gameObject();
        SceneObject& oa = a.gameObject();
        SceneObject& ob = b.gameObject();
        Reparented(cb, ob, oa);
        Reparented(ca, oa, ob);
        Reparented(ca, ob, oa);
        Reparented(cb, oa, ob);
    }

    // What AnalizSwap leaves of the exchange at a cell it touched.
    static void Settle(Slot& s) {
        Chip* c = s.GetChip();
        if (!c) return;
        c->Wake();
        if (FieldAssistant* fa = FieldAssistant::main(); fa && fa->field)
            if (Field& f = *fa->field; f.chips.Inside(s.x, s.y)) f.chips(s.x, s.y) = c->id;
        c->gameObject().SetAsLastSibling();
        s.ContentsChanged();
    }

  private:
    SlotForChip& a_;
    SlotForChip& b_;

    static bool Settled(Slot& s) {
        SlotForChip* holder = s.slotForChip.get();
        Chip* c = holder ? holder->GetChip() : nullptr;
        return c && c->parentSlot == holder && c->gameObject().parent() == &s.gameObject() &&
               s.gameObject().activeInHierarchy();
    }
    void Swap() {
        Chip* ca = a_.GetChip();
        Chip* cb = b_.GetChip();
        std::swap(a_.chip, b_.chip);
        std::swap(ca->parentSlot, cb->parentSlot);
    }
};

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
    const SessionAssistant* session = SessionAssistant::main();
    MatchGrid grid(Slot::all(), session);
    // Most pairs are two plain chips: the mixing rules are looked through once per pair of types
    // in a row.
    std::string mixA, mixB;
    bool mixes = false, mixKnown = false;
    auto Mixes = [&](const std::string& a, const std::string& b) {
        if (!mixKnown || a != mixA || b != mixB) {
            mixA = a, mixB = b;
            mixes = Mix::ContainsThisMix(a, b);
            mixKnown = true;
        }
        return mixes;
    };
    std::vector<char> touched(static_cast<size_t>(std::max(w, 0) * std::max(h, 0)), 0);
    auto touch = [&](int x, int y) { touched[static_cast<size_t>(x) * h + y] = 1; };
    auto tryPair = [&](int x1, int y1, int x2, int y2) {
        Move m;
        m.fromX = x1, m.fromY = y1, m.toX = x2, m.toY = y2;
        Slot* a = Slot::GetSlot(x1, y1);
        Slot* b = Slot::GetSlot(x2, y2);
        CellResult first, second;
        if (LinkExchange::Possible(session, *a, *b)) {
            // Only a cell the grid may see matching is analysed on the board.
            grid.Swap(x1, y1, x2, y2);
            const bool firstMay = grid.MayMatch(x1, y1), secondMay = grid.MayMatch(x2, y2);
            grid.Swap(x1, y1, x2, y2);
            first.type = &b->GetChip()->chipType;
            second.type = &a->GetChip()->chipType;
            if (firstMay || secondMay) {
                const LinkExchange exchanged(*a, *b);
                if (firstMay) first = Analyse(x1, y1);
                if (secondMay) second = Analyse(x2, y2);
            }
            LinkExchange::Reparent(*a, *b);
            touch(x1, y1);
            touch(x2, y2);
        } else {
            AnalizSwap(m);
            first = Analyse(x1, y1);
            second = Analyse(x2, y2);
            AnalizSwap(m);
        }
        m.potencial = first.potential + second.potential;
        if (second.potential > first.potential)
            m.solution = std::move(second.solution);
        else
            m.solution = first.solution ? std::move(first.solution) : std::move(second.solution);
        // Two special chips are a move when they mix (every pair of powerups does). A sugar drop
        // or a stone beside a powerup mixes with nothing and the swap swings back: counted as a
        // move, a board with only such pairs would never be shuffled and the level would stall.
        if (Mixes(*first.type, *second.type)) m.potencial += 100;
        if (m.potencial > 0) moves.push_back(std::move(m));
    };

    for (int x = 0; x + 1 < w; ++x)
        for (int y = 0; y < h; ++y)
            if (qualifies(x, y, x + 1, y, f.wallsV(x, y))) tryPair(x, y, x + 1, y);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y + 1 < h; ++y)
            if (qualifies(x, y, x, y + 1, f.wallsH(x, y))) tryPair(x, y, x, y + 1);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (touched[static_cast<size_t>(x) * h + y]) LinkExchange::Settle(*Slot::GetSlot(x, y));
    return moves;
}

}  // namespace cf
