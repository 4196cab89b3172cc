// Match detection on a chip holder: the line through its chip and the 2 x 2 squares that hold
// it. Neighbours are found through the registry by cell, not through the links, so walls do
// not interrupt a match while holes and the board's edge do.
//
// Most cells match nothing, so a line is measured before anything is collected, and nothing is
// allocated for a cell without a match.

#include <algorithm>
#include <array>

#include "board/match_grid.h"
#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

// What an analysis reads of the board, looked up once for it.
struct BoardView {
    const SlotRegistry& slots = Slot::all();
    const SessionAssistant* session = SessionAssistant::main();

    // The chip at (x, y) when it continues a match of colour `id`.
    Chip* Continues(int x, int y, int id) const {
        Slot* s = slots.Find(x, y);
        Chip* c = s ? s->GetChip() : nullptr;
        if (!c || (c->id != id && c->id != Chip::wildId) || !c->IsMatcheble(session))
            return nullptr;
        return c;
    }

    bool Analysable(const Chip* c) const { return c && c->IsMatcheble(session) && c->id >= 0; }
};

Solution Make(const Slot& s, const Chip& c, Chip* const* chips, size_t count) {
    Solution sol;
    sol.x = s.x;
    sol.y = s.y;
    sol.id = c.id;
    sol.count = static_cast<int>(count);
    sol.chips.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Chip* m = chips[i];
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
    const BoardView board;
    if (!s || !board.Analysable(c)) return std::nullopt;
    if (c->id == Chip::wildId)
        return AsEachColour(*c, [this](std::vector<Solution>& found) {
            if (auto line = MatchAnaliz()) found.push_back(std::move(*line));
            if (auto square = MatchSquareAnaliz()) found.push_back(std::move(*square));
        });

    std::array<int, kSideCount> run{};
    for (Side side : Utils::straightSides) {
        const int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
        int k = 1;
        while (board.Continues(s->x + dx * k, s->y + dy * k, c->id))
            ++k;
        run[SideIndex(side)] = k - 1;
    }
    const int H = run[SideIndex(Side::Right)] + run[SideIndex(Side::Left)];
    const int V = run[SideIndex(Side::Top)] + run[SideIndex(Side::Bottom)];
    if (H < 2 && V < 2) return std::nullopt;

    std::vector<Chip*> chips{c};
    chips.reserve(static_cast<size_t>(1 + H + V));
    auto append = [&](Side side) {
        const int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
        for (int k = 1; k <= run[SideIndex(side)]; ++k)
            chips.push_back(board.Continues(s->x + dx * k, s->y + dy * k, c->id));
    };
    if (H >= 2) append(Side::Right), append(Side::Left);
    if (V >= 2) append(Side::Top), append(Side::Bottom);
    Solution sol = Make(*s, *c, chips.data(), chips.size());
    sol.h = H >= 2;
    sol.v = V >= 2;
    return sol;
}

std::optional<Solution> SlotForChip::MatchSquareAnaliz() {
    const BoardView board;
    if (!Require(board.session, "SessionAssistant").squareCombination) return std::nullopt;
    Chip* c = chip.get();
    Slot* s = slot.get();
    if (!s || !board.Analysable(c)) return std::nullopt;
    if (c->id == Chip::wildId)
        return AsEachColour(*c, [this](std::vector<Solution>& found) {
            if (auto square = MatchSquareAnaliz()) found.push_back(std::move(*square));
        });

    // The analysed chip first, then the others in the order the squares find them.
    std::array<Chip*, 1 + 4 * 3> chips{c};
    size_t count = 1;
    for (const auto& square : kSquareCells) {
        std::array<Chip*, 3> block{};
        bool whole = true;
        for (size_t k = 0; k < 3 && whole; ++k) {
            block[k] = board.Continues(s->x + square[k].x, s->y + square[k].y, c->id);
            whole = block[k] != nullptr;
        }
        if (!whole) continue;
        for (Chip* m : block)
            if (std::find(chips.begin() + 1, chips.begin() + static_cast<std::ptrdiff_t>(count),
                          m) == chips.begin() + static_cast<std::ptrdiff_t>(count))
                chips[count++] = m;
    }
    if (count < 1 + 3) return std::nullopt;
    Solution sol = Make(*s, *c, chips.data(), count);
    sol.q = true;
    return sol;
}

}  // namespace cf
