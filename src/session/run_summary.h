#pragma once
// The board and session as text: what `chipfall run` prints, and what tests compare. The
// README points here: this is where the summary is described, beside the code that writes it.
//
// `chipfall run` prints one JSON object on one line, fields in this order:
//
//   level           the level's number (0 for a level file without one)
//   result          "playing" (stopped at rest after the last move), "won" or "lost"
//   score           points so far; stars: 0 to 3, by the level's star scores
//   movesCount      moves left (a swap that matched, or a mix, uses one); a level with a time
//                   limit counts it too but does not end on it
//   timeLeft        seconds left, only on a level with a time limit
//   swapEvent       swaps that matched, or mixed two powerups
//   refusedSwaps    swaps made that the rules refused: across a wall, onto a block, or without
//                   a line (they swing back and use no move)
//   eventCount      board events so far: the start, every swap (one that swings back too), every
//   pass
//                   of the matcher that destroyed something, shuffles, boosters, powerups set
//                   off at the end
//   colorTargets    per colour (Red, Green, Blue, Yellow, Purple, Orange) the chips still to
//                   clear for a colour goal; below 0 once a count is passed, or on a level
//                   without that colour in its goal (then minus the chips cleared)
//   sugarDelivered  sugar drops brought to an exit
//   chips, blocks, jelly   the board, one string per row: the first row printed is the TOP row
//                   (y = height - 1), the last is y = 0; the first letter of a row is x = 0
//   inventory       every item of the store with the profile's count at the end
//   bridgeCalls     the channel SDK bridge's calls of the run, method names in order
//
// Letters of the rows, one per cell:
//
//   chips   #  no cell (a hole)          .  empty cell
//           R G B Y P O  plain chips of colour Red, Green, Blue, Yellow, Purple, Orange
//           *  wild chip                 S  stone            D  sugar drop
//           a  SimpleBomb (area)         x  CrossBomb        h  HLineBomb      v  VLineBomb
//           c  ColorBomb                 u  UltraColorBomb   r  RainbowHeart   l  Ladybird
//   blocks  0  none    1-3  block layers    W  weed    B  branch    # no cell
//   jelly   0-2  jelly layers left          # no cell

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cf {

class Chip;

char ChipLetter(const Chip& chip);
std::vector<std::string> ChipRows();
std::vector<std::string> BlockRows();
std::vector<std::string> JellyRows();

// The fields above from "level" to "jelly", of the board in play; `refusedSwaps` is counted
// by the one who made the swaps. "inventory" and "bridgeCalls" are added by the play and the
// command.
nlohmann::ordered_json RunSummary(int level, const std::string& result, int refusedSwaps = 0);

// Every item id of the store's catalogue, in catalogue order, with the profile's count now:
// the summary's "inventory", read at the end of a headless play.
nlohmann::ordered_json InventorySummary();

}  // namespace cf
