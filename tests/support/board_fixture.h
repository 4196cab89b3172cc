#pragma once
// Boards written as text for tests. A board is given as rows of characters, top row first:
//
//   chips:  '#' no slot, '.' slot without chip, '?' random colour, R G B Y P O plain chips of
//           colour id 0..5, '*' a wild plain chip (id 10), S stone, D sugar drop, and powerups
//           a SimpleBomb, x CrossBomb, h HLineBomb, v VLineBomb, c ColorBomb, l Ladybird (all
//           red), u UltraColorBomb, r RainbowHeart.
//   blocks: '.' or '0' none, 1-3 block layers, W weed, B branch (optional).
//   jelly:  '.' or '0' none, 1-2 layers (optional; makes the goal Jelly).
//
// Build() makes the level, sets it as the level in play and runs FieldAssistant::CreateField
// to its end; fixed colours are put in after the random colouring. The chips are then settled
// in their slots as if they had landed (nothing moves yet), unless `settle` is off.

#include <functional>
#include <string>
#include <vector>

#include "board/level_profile.h"
#include "support/test_world.h"

namespace cf {
class Chip;
class FieldAssistant;
class SessionAssistant;
class Slot;
}  // namespace cf

namespace cf::test {

// Written with designated initializers, the fields in this order, e.g.
//   BoardLayout layout{.chips = {"RGB", "GBR"}, .blocks = {"1..", "..."}, .generators = false};
struct BoardLayout {
    std::vector<std::string> chips{};
    std::vector<std::string> blocks{};
    std::vector<std::string> jelly{};
    bool generators = true;  // the top row generates (the level default)
    bool settle = true;
    int chipCount = 6;
    // Last changes to the level record before it is built (walls, gravity, goal ...).
    std::function<void(LevelProfile&)> edit{};
};

// A level record from text rows (see above); fixed colours become random cells (code 0).
std::shared_ptr<LevelProfile> LevelFromText(const BoardLayout& layout);

// The game's templates and rules from `dataDir`, and a "Game" object with the board's and the
// session's services: what a board needs to be built in `world`. Types must be registered.
void AddBoardServices(World& world, const std::string& dataDir);

// Puts every chip exactly in its slot, at rest, as if it had landed.
void SettleAllChips();

// A plain square level: every cell a slot, the top row generating, six colours, 30 moves, and
// a score goal of `goalScore` for every star.
std::shared_ptr<LevelProfile> SquareLevel(int size, int goalScore);

class BoardTest : public WorldTest {
  protected:
    BoardTest();

    // Builds the board; returns false (and fails the test) when construction did not end.
    bool Build(const BoardLayout& layout);
    bool Build(std::vector<std::string> chips) {
        return Build(BoardLayout{.chips = std::move(chips)});
    }
    // Runs CreateField for the level in play to its end.
    bool CreateField(float maxGameSeconds = 30);
    void SettleChips() { SettleAllChips(); }

    Slot* SlotAt(int x, int y) const;
    Chip* ChipAt(int x, int y) const;
    // Replaces the chip at (x, y) by one made from the letter of the chips rows.
    Chip* Put(int x, int y, char letter);
    std::vector<std::string> Rows() const;

    SessionAssistant& session() const;
    FieldAssistant& field() const;

    std::string dataDir;
};

}  // namespace cf::test
