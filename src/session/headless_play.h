#pragma once
// Plays a level without a window: scripted swaps and bots, each move made once the board is at
// rest, the out-of-moves offer declined at once, on a fresh profile in memory. `chipfall run`,
// the tests and the benchmarks play through here.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/side.h"

namespace cf {

class LevelProfile;
class World;

struct PlayOptions {
    struct Swap {
        int x = 0, y = 0;  // board coordinates, (0, 0) bottom-left
        Side side = Side::Top;
    };
    enum class Bot { None, Greedy, Random };

    std::vector<Swap> swaps;  // made first, in order
    Bot bot = Bot::None;
    int botMoves = 0;        // 0: the bot plays until the level is decided
    bool untilEnd = false;   // else: stop at rest after the last move
    float maxSeconds = 600;  // game time
    uint64_t botSeed = 1;    // the random bot's own draws
};

struct PlayOutcome {
    std::string result;  // "playing", "won" or "lost"
    nlohmann::ordered_json summary;
    long long frames = 0;
    double gameSeconds = 0;
    int movesMade = 0;
};

// The board has been at rest (CanIWait) for this long before a move is made.
constexpr float kRestSeconds = 0.5f;

// Plays `level` in `world`, whose game scene is built and has not run a frame yet. The world's
// preferences must be an in-memory store: the first start gives its profile five lives.
PlayOutcome PlayHeadless(World& world, std::shared_ptr<LevelProfile> level,
                         const PlayOptions& options);

}  // namespace cf
