#pragma once
// The logical board: one entry per cell in plain arrays, no scene objects. Built from the level
// description at a level start, coloured by FirstChipGeneration, then kept in step with the
// slots during play (the chip holders write chip ids, blockers their remaining layers).
//
// Meaning of `chips` by stage: as read from the level, -1 none, 0 random, 1..6 a level colour
// + 1, 9 stone; after the colouring, -1 none, 9 stone, else a chip colour id 0..5; during play
// the id of the chip last set into the cell, or -1 once that chip moved on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace cf {

// A width x height array indexed [x, y] in board coordinates.
template <class T>
class Grid {
  public:
    // Booleans are kept as bytes so that cells can be referenced.
    using Cell = std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>;

    Grid() = default;
    Grid(int w, int h) : w_(w), h_(h), cells_(static_cast<size_t>(w) * h, Cell{}) {}

    Cell& operator()(int x, int y) { return cells_[static_cast<size_t>(x) * h_ + y]; }
    const Cell& operator()(int x, int y) const { return cells_[static_cast<size_t>(x) * h_ + y]; }
    bool Inside(int x, int y) const { return x >= 0 && x < w_ && y >= 0 && y < h_; }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<Cell> cells_;
};

class Field {
  public:
    Field(int w, int h);

    int32_t width;
    int32_t height;
    int32_t chipCount = 0;
    Grid<bool> slots;
    Grid<int32_t> teleport;
    Grid<bool> generator;
    Grid<bool> sugarDrop;
    Grid<int32_t> chips;
    Grid<int32_t> powerUps;
    Grid<int32_t> blocks;
    Grid<int32_t> jellies;
    Grid<bool> wallsH;  // a wall between (x, y) and (x, y + 1)
    Grid<bool> wallsV;  // a wall between (x, y) and (x + 1, y)

    // False outside the board.
    bool GetSlot(int x, int y) const { return slots.Inside(x, y) && slots(x, y); }
    // 0 outside the board.
    int GetChip(int x, int y) const { return chips.Inside(x, y) ? chips(x, y) : 0; }

    // Gives the cell a random level colour code 1..chipCount; with `unmatching`, one that
    // differs from its four straight neighbours' current codes, when such a code exists.
    void NewRandomChip(int x, int y, bool unmatching);

    // The initial colouring: marks the cells without chips, colours the random cells so that
    // no two neighbours in a row or column match, then maps level colours to chip colours
    // through a new colour mask, which it returns and hands to the session.
    std::array<int, 6> FirstChipGeneration();

    // Cells where no colour could differ from every neighbour (only possible with fewer than
    // five colours), counted by NewRandomChip.
    int unavoidableRepeats = 0;
};

}  // namespace cf
