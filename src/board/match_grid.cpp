#include "board/match_grid.h"

#include <utility>

#include "board/slot.h"
#include "chips/chip.h"
#include "session/session_assistant.h"

namespace cf {

MatchGrid::MatchGrid(const SlotRegistry& slots, const SessionAssistant* session)
    : session_(session), squares_(!session || session->squareCombination) {
    // The analysis finds a cell's neighbours through the registry by cell, and a cell's chip
    // through its slot: the grid holds the same only where every slot is registered at its own
    // cell, inside the grid.
    for (Slot* s : slots.Slots()) {
        if (!Inside(s->x, s->y) || slots.Find(s->x, s->y) != s || !s->slotForChip ||
            s->slotForChip->slot != s) {
            whole_ = false;
            return;
        }
        // A chip without a colour id is never matchable.
        if (const Chip* c = s->GetChip(); c && c->id >= 0)
            cells_[static_cast<size_t>(Index(s->x, s->y))] = {c->id, c};
    }
}

bool MatchGrid::MayMatch(int x, int y) const {
    if (!whole_) return true;
    if (!Inside(x, y)) return false;  // no slot there
    const int at = Index(x, y);
    const int id = cells_[static_cast<size_t>(at)].colour;
    if (id == kNone || !Matchable(at)) return false;
    if (id == Chip::wildId) return true;  // tried as every colour on the board itself
    const int up = Index(0, 1) - Index(0, 0), right = Index(1, 0) - Index(0, 0);
    // Every line and every square through the cell goes on to one of its four neighbours: most
    // cells have none that does.
    if (!Continues(at + right, id) && !Continues(at - right, id) && !Continues(at + up, id) &&
        !Continues(at - up, id))
        return false;
    auto run = [&](int step) {
        int k = 0;
        for (int i = at + step; Continues(i, id); i += step)
            ++k;
        return k;
    };
    if (run(right) + run(-right) >= 2 || run(up) + run(-up) >= 2) return true;
    if (!squares_) return false;
    // A whole square holds three other chips: a square match.
    for (const auto& square : kSquareCells) {
        bool whole = true;
        for (size_t k = 0; k < 3 && whole; ++k)
            whole = Continues(Index(x + square[k].x, y + square[k].y), id);
        if (whole) return true;
    }
    return false;
}

std::optional<MatchGrid::Reading> MatchGrid::RestingReading() const {
    if (!whole_ || !session_ || session_->gravity != 0) return std::nullopt;
    Reading r;
    r.squares = squares_;
    for (size_t i = 0; i < kCells; ++i)
        r.colours[i] =
            cells_[i].colour != kNone && Matchable(static_cast<int>(i)) ? cells_[i].colour : kNone;
    return r;
}

void MatchGrid::Swap(int x1, int y1, int x2, int y2) {
    if (Inside(x1, y1) && Inside(x2, y2))
        std::swap(cells_[static_cast<size_t>(Index(x1, y1))],
                  cells_[static_cast<size_t>(Index(x2, y2))]);
}

}  // namespace cf
