#include "board/match_grid.h"

#include <utility>

#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "session/session_assistant.h"

namespace cf {

MatchGrid::MatchGrid(const SlotRegistry& slots, const SessionAssistant* session)
    : squares_(!session || session->squareCombination) {
    colour_.fill(kNone);
    // The analysis finds a cell's neighbours through the registry by cell, and a cell's chip
    // through its slot: the grid holds the same only where every slot is registered at its own
    // cell, inside the grid.
    for (Slot* s : slots.Slots()) {
        const bool inside = s->x >= 0 && s->x < kSize && s->y >= 0 && s->y < kSize;
        if (!inside || slots.Find(s->x, s->y) != s || !s->slotForChip ||
            s->slotForChip->slot != s) {
            whole_ = false;
            return;
        }
        const Chip* c = s->GetChip();
        colour_[s->x * kSize + s->y] = c && c->IsMatcheble(session) ? c->id : kNone;
    }
}

bool MatchGrid::Continues(int x, int y, int id) const {
    const int c = At(x, y);
    return c != kNone && (c == id || c == Chip::wildId);
}

bool MatchGrid::MayMatch(int x, int y) const {
    if (!whole_) return true;
    const int id = At(x, y);
    if (id == kNone) return false;
    if (id == Chip::wildId) return true;  // tried as every colour on the board itself
    int run[kSideCount] = {};
    for (Side side : Utils::straightSides) {
        const int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
        int k = 1;
        while (Continues(x + dx * k, y + dy * k, id))
            ++k;
        run[SideIndex(side)] = k - 1;
    }
    if (run[SideIndex(Side::Right)] + run[SideIndex(Side::Left)] >= 2 ||
        run[SideIndex(Side::Top)] + run[SideIndex(Side::Bottom)] >= 2)
        return true;
    if (!squares_) return false;
    // A whole square holds three other chips: a square match.
    for (Side side : Utils::straightSides) {
        bool whole = true;
        for (int k = 0; k < 3 && whole; ++k) {
            const Side d = Utils::RotateSide(side, k);
            whole = Continues(x + Utils::SideOffsetX(d), y + Utils::SideOffsetY(d), id);
        }
        if (whole) return true;
    }
    return false;
}

void MatchGrid::Swap(int x1, int y1, int x2, int y2) {
    auto inside = [](int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; };
    if (inside(x1, y1) && inside(x2, y2))
        std::swap(colour_[x1 * kSize + y1], colour_[x2 * kSize + y2]);
}

}  // namespace cf
