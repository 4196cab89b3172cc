#pragma once
// The board and session as text: what `chipfall run` prints, and what tests compare.
//
// Rows run top first, one character per cell. chips: '#' no slot, '.' empty slot, R G B Y P O
// plain chips of colour id 0..5 ('*' a wild chip), S stone, D sugar drop, and for powerups a
// SimpleBomb, x CrossBomb, h HLineBomb, v VLineBomb, c ColorBomb, u UltraColorBomb,
// r RainbowHeart, l Ladybird. blocks: '0' none, 1-3 block layers, W weed, B branch. jelly: the
// layers left, 0-2. Cells without a slot are '#' in every layer.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cf {

class Chip;

char ChipLetter(const Chip& chip);
std::vector<std::string> ChipRows();
std::vector<std::string> BlockRows();
std::vector<std::string> JellyRows();

// {"level", "result", "score", "stars", "movesCount", "timeLeft", "swapEvent", "refusedSwaps",
//  "eventCount", "colorTargets", "sugarDelivered", "chips", "blocks", "jelly"} of the board in
// play; `refusedSwaps` is counted by the one who made the swaps.
nlohmann::ordered_json RunSummary(int level, const std::string& result, int refusedSwaps = 0);

// Every item id of the store's catalogue, in catalogue order, with the profile's count now.
nlohmann::ordered_json InventorySummary();

}  // namespace cf
