#pragma once
// What the match analysis reads of the board, cell by cell, taken once for a whole pass over it
// (the match driver's, the move search's): the colour of each cell's chip while the chip is
// matchable, none otherwise. A cell the grid finds no match for has none, and the analysis
// need not look at it; where it finds one, the analysis runs on the board itself and builds the
// match. Most cells of a pass match nothing.

#include <array>

namespace cf {

class SessionAssistant;
class SlotRegistry;

class MatchGrid {
  public:
    // The board in the registry as it stands, with `session` the session in play (or null).
    MatchGrid(const SlotRegistry& slots, const SessionAssistant* session);

    // Whether MatchAnaliz or MatchSquareAnaliz of the chip at (x, y) may find a match. Always
    // true for a wildcard chip, and on a board the grid cannot hold.
    bool MayMatch(int x, int y) const;
    // Exchanges what two cells hold, as the move search exchanges their chips. Only where a
    // chip's matchability does not depend on its place (no chip falling).
    void Swap(int x1, int y1, int x2, int y2);

  private:
    static constexpr int kSize = 16;
    static constexpr int kNone = -1;
    std::array<int, kSize * kSize> colour_{};
    bool squares_ = true;
    bool whole_ = true;  // every slot of the board lies in the grid

    int At(int x, int y) const {
        return x >= 0 && x < kSize && y >= 0 && y < kSize ? colour_[x * kSize + y] : kNone;
    }
    bool Continues(int x, int y, int id) const;
};

}  // namespace cf
