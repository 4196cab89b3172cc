#pragma once
// What the match analysis reads of the board, cell by cell, taken once for a whole pass over it
// (the match driver's, the move search's): the colour of each cell's chip, and whether the chip
// is matchable, asked only of chips whose colours could make a match (it reads positions while
// chips fall). A cell the grid finds no match for has none, and the analysis need not look at
// it; where it finds one, the analysis runs on the board itself and builds the match. Most cells
// of a pass match nothing.

#include <array>
#include <optional>

#include "board/side.h"
#include "board/utils.h"
#include "chips/chip.h"

namespace cf {

class SessionAssistant;
class SlotRegistry;

// The three other cells of the 2 x 2 square on each straight side of a cell, as offsets, in the
// order the analysis tries them: the side and the two turns after it.
inline constexpr std::array<std::array<int2, 3>, 4> kSquareCells = [] {
    std::array<std::array<int2, 3>, 4> q{};
    for (size_t i = 0; i < Utils::straightSides.size(); ++i)
        for (size_t k = 0; k < 3; ++k) {
            const Side d = Utils::RotateSide(Utils::straightSides[i], static_cast<int>(k));
            q[i][k] = {Utils::SideOffsetX(d), Utils::SideOffsetY(d)};
        }
    return q;
}();

class MatchGrid {
    // Cells 0..kSize-1 each way inside a border of empty cells, where every walk from a cell
    // of the grid stops.
    static constexpr int kSize = 16;
    static constexpr int kStride = kSize + 2;
    static constexpr size_t kCells = kStride * kStride;

  public:
    // The board in the registry as it stands, with `session` the session in play (or null).
    MatchGrid(const SlotRegistry& slots, const SessionAssistant* session);

    // Whether MatchAnaliz or MatchSquareAnaliz of the chip at (x, y) may find a match. Always
    // true for a wildcard chip, and on a board the grid cannot hold.
    bool MayMatch(int x, int y) const;
    // Exchanges what two cells hold, as the move search exchanges their chips. Only where a
    // chip's matchability does not depend on its place (no chip falling).
    void Swap(int x1, int y1, int x2, int y2);

    // What MayMatch reads of every cell: the colour of a matchable chip, else none. Two grids
    // with the same answer MayMatch alike at every cell.
    struct Reading {
        bool squares = true;
        std::array<int, kCells> colours{};
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    // The reading of a board at rest (no chip moving, so that asking every chip whether it is
    // matchable costs next to nothing), or none: a board still moving, or one the grid cannot
    // hold.
    std::optional<Reading> RestingReading() const;

  private:
    static constexpr int kNone = -1;
    struct Cell {
        int colour = kNone;  // of a chip with a colour id, wildcard included
        const Chip* chip = nullptr;
        mutable signed char matchable = -1;  // not asked yet
    };
    std::array<Cell, kCells> cells_{};
    const SessionAssistant* session_;
    bool squares_ = true;
    bool whole_ = true;  // every slot of the board lies in the grid

    static bool Inside(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }
    static int Index(int x, int y) { return (x + 1) * kStride + (y + 1); }
    bool Matchable(int i) const {
        const Cell& c = cells_[static_cast<size_t>(i)];
        if (c.matchable < 0) c.matchable = c.chip->IsMatcheble(session_) ? 1 : 0;
        return c.matchable == 1;
    }
    bool Continues(int i, int id) const {
        const int c = cells_[static_cast<size_t>(i)].colour;
        return c != kNone && (c == id || c == Chip::wildId) && Matchable(i);
    }
};

}  // namespace cf
