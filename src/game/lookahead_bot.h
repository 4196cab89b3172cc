#pragma once
// The lookahead bot: of the moves the board offers, it plays the most promising ones out on a
// copy of the board (a fresh world built from the board's state: chips and powerups with their
// colours, blocks with their layers, weeds, branches, jelly and the session's counters) until
// that copy rests, and takes the move that leaves the least of the goal to do, then the one
// with the highest score. The copies draw from their own seeded sources, so a play is the same
// for the same seed, and the board in play is never touched.

#include <cstdint>
#include <memory>
#include <vector>

#include "session/headless_play.h"

namespace cf {

class World;

struct LookaheadSettings {
    int candidates = 4;        // moves played out, the highest-valued first
    float horizonSeconds = 8;  // game time a copy may take to come to rest
};

// A fresh world (seeded with `seed`) holding a copy of the board in play of the current world,
// at rest, with the session's counters and its match driver running; building it may take up
// to `maxSeconds` of the copy's game time.
std::unique_ptr<World> CopyOfBoard(uint64_t seed, float maxSeconds = 8);

// A judge for PlayOptions::judge.
MoveJudge LookaheadJudge(LookaheadSettings settings = {});

}  // namespace cf
