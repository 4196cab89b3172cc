// Match detection on a chip holder: the line through its chip and the 2 x 2 squares that hold
// it. Neighbours are found through the registry by cell, not through the links, so walls do
// not interrupt a match while holes and the board's edge do.

#include <algorithm>

#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

// The chip at (x, y) when it continues a match of colour `id`.
Chip* Continues(int x, int y, int id) {
    Slot* s = Slot::GetSlot(x, y);
    Chip* c = s ? s->GetChip() : nullptr;
    if (!c || (c->id != id && c->id != Chip::wildId) || !c->IsMatcheble()) return nullptr;
    return c;
}

bool Analysable(const Chip* c) {
    return c && c->IsMatcheble() && c->id >= 0;
}

Solution Make(const Slot& s, Chip& c, std::vector<Chip*> chips) {
    Solution sol;
    sol.x = s.x;
    sol.y = s.y;
    sol.id = c.id;
    sol.count = static_cast<int>(chips.size());
    for (Chip* m : chips) {
        sol.potential += m->GetPotencial();
        sol.chips.emplace_back(m);
    }
    return sol;
}

// The best of the collected solutions; the first wins a tie.
std::optional<Solution> Best(std::vector<Solution>& found) {
    if (found.empty()) return std::nullopt;
    size_t best = 0;
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i].potential > found[best].potential) best = i;
    return std::move(found[best]);
}

// Tries a wildcard chip as each colour in turn and puts its id back, also when a call throws.
template <class Try>
std::optional<Solution> AsEachColour(Chip& c, Try tryColour) {
    struct Restore {
        Chip& c;
        ~Restore() { c.id = Chip::wildId; }
    } restore{c};
    std::vector<Solution> found;
    for (int i = 0; i < 6; ++i) {
        c.id = i;
        tryColour(found);
    }
    return Best(found);
}

}  // namespace

std::optional<Solution> SlotForChip::MatchAnaliz() {
    Chip* c = chip.get();
    Slot* s = slot.get();
    if (!s || !Analysable(c)) return std::nullopt;
    if (c->id == Chip::wildId)
        return AsEachColour(*c, [this](std::vector<Solution>& found) {
            if (auto line = MatchAnaliz()) found.push_back(std::move(*line));
            if (auto square = MatchSquareAnaliz()) found.push_back(std::move(*square));
        });

    std::vector<Chip*> runs[kSideCount];
    for (Side side : Utils::straightSides) {
        int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
        for (int k = 1;; ++k) {
            Chip* n = Continues(s->x + dx * k, s->y + dy * k, c->id);
            if (!n) break;
            runs[SideIndex(side)].push_back(n);
        }
    }
    auto len = [&](Side side) { return runs[SideIndex(side)].size(); };
    size_t H = len(Side::Right) + len(Side::Left);
    size_t V = len(Side::Top) + len(Side::Bottom);
    if (H < 2 && V < 2) return std::nullopt;

    std::vector<Chip*> chips{c};
    auto append = [&](Side side) {
        const auto& r = runs[SideIndex(side)];
        chips.insert(chips.end(), r.begin(), r.end());
    };
    if (H >= 2) append(Side::Right), append(Side::Left);
    if (V >= 2) append(Side::Top), append(Side::Bottom);
    Solution sol = Make(*s, *c, std::move(chips));
    sol.h = H >= 2;
    sol.v = V >= 2;
    return sol;
}

std::optional<Solution> SlotForChip::MatchSquareAnaliz() {
    if (!Require(SessionAssistant::main(), "SessionAssistant").squareCombination)
        return std::nullopt;
    Chip* c = chip.get();
    Slot* s = slot.get();
    if (!s || !Analysable(c)) return std::nullopt;
    if (c->id == Chip::wildId)
        return AsEachColour(*c, [this](std::vector<Solution>& found) {
            if (auto square = MatchSquareAnaliz()) found.push_back(std::move(*square));
        });

    std::vector<Chip*> collected;
    for (Side side : Utils::straightSides) {
        Chip* block[3];
        bool whole = true;
        for (int k = 0; k < 3 && whole; ++k) {
            Side d = Utils::RotateSide(side, k);
            block[k] = Continues(s->x + Utils::SideOffsetX(d), s->y + Utils::SideOffsetY(d), c->id);
            whole = block[k] != nullptr;
        }
        if (!whole) continue;
        for (Chip* m : block)
            if (std::find(collected.begin(), collected.end(), m) == collected.end())
                collected.push_back(m);
    }
    if (collected.size() < 3) return std::nullopt;
    std::vector<Chip*> chips{c};
    chips.insert(chips.end(), collected.begin(), collected.end());
    Solution sol = Make(*s, *c, std::move(chips));
    sol.q = true;
    return sol;
}

}  // namespace cf
