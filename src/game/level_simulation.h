#pragma once
// Bots playing levels many times, to see how hard they are. Every play is its own world (a
// fresh game on a fresh profile in memory) played to its end by the headless driver, seeded
// with its own number; plays are shared out among worker threads, and their results are put
// together in play order, so the figures do not depend on the number of threads.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/level_profile.h"
#include "session/headless_play.h"
#include "session/play_tally.h"

namespace cf {

struct SimulationOptions {
    std::string dataDir;
    int plays = 100;
    uint64_t seed = 1;  // plays use seed, seed + 1, ...
    PlayOptions::Bot bot = PlayOptions::Bot::Greedy;
    int threads = 0;         // 0: one per core
    float maxSeconds = 600;  // game time a play may take
    // Items on each play's fresh profile and start-up boosters in its bag (as `run` takes them).
    std::vector<std::pair<std::string, int>> give;
    std::vector<std::string> equip;
    // Of each level's plays, only those whose number (seed - seed of the first play) is
    // shard.index modulo shard.count: a play is the same whichever shard plays it.
    struct Shard {
        int index = 0;  // 0-based
        int count = 1;
    } shard;
    bool keepMoves = false;  // keep every play's moves, for replays
};

// One level to simulate: a campaign level by number, or a record of its own (a level file).
struct SimulatedLevel {
    int number = 0;
    std::shared_ptr<const LevelProfile> file;  // null: the campaign's level `number`
    std::string name;                          // for the report
};

// One play, as the simulator keeps it and writes it out (play_records.h).
struct PlayResult {
    int level = 0;     // campaign number; 0 for a level file
    std::string file;  // the level file, for level 0
    uint64_t seed = 0;
    PlayOptions::Bot bot = PlayOptions::Bot::Greedy;
    bool won = false;
    bool decided = false;  // won or lost within the bound; else the play hit its bound
    int stars = 0;
    int moves = 0;  // moves made
    int score = 0;
    Limitation limitation = Limitation::Moves;
    float left = 0;       // moves or seconds left when the goal was reached (0 without it)
    double progress = 0;  // towards the goal at the end, 0..1
    PlayTally tally;      // powerups made and set off, shuffles
    // What the play's fresh profile was given and which start-up boosters it equipped.
    std::vector<std::pair<std::string, int>> give;
    std::vector<std::string> equip;
    double gameSeconds = 0;
    int stillActive = 0;     // see PlayOutcome; recorded only when not 0
    double wallSeconds = 0;  // how long it took here: not part of the play's record
    // With SimulationOptions::keepMoves: each move with its frame (PlayOptions::onMove).
    std::vector<std::pair<long long, PlayOptions::Scripted>> replayMoves;
};

struct LevelStats {
    std::string name;
    int level = 0;
    int plays = 0;
    int wins = 0;
    int undecided = 0;
    double meanStars = 0;
    double meanMoves = 0;
    double meanScore = 0;
    // Scores at these shares of the plays, low to high: 10 %, 25 %, 50 %, 75 %, 90 %.
    std::vector<int> scoreQuantiles;
    double gameSeconds = 0;
    double wallSeconds = 0;  // summed over the plays, as one thread would spend them
    double winRate() const { return plays ? static_cast<double>(wins) / plays : 0; }
};

struct SimulationReport {
    std::vector<LevelStats> levels;
    std::vector<PlayResult> records;  // every play, level by level, in seed order
    int threads = 0;
    double wallSeconds = 0;  // the whole run
    // Processor time of the process over the plays, every thread's summed: against wallSeconds
    // times threads, what a loaded machine kept from them; per play, what the threads cost each
    // other (it grows with the threads when they contend for something).
    double cpuSeconds = 0;
    long long plays = 0;
    double gameSeconds = 0;
};

class GameData;

// Plays every level `options.plays` times, each play in a world made from `data` (read from
// `options.dataDir` when not given). Errors of a play (a bad level) come up as the GameError or
// DataError they were, naming the level and seed.
SimulationReport Simulate(const std::vector<SimulatedLevel>& levels,
                          const SimulationOptions& options);
SimulationReport Simulate(const std::vector<SimulatedLevel>& levels,
                          const SimulationOptions& options, const GameData& data);

// The report of plays made elsewhere (shards of one run): the same figures as one run over
// them all. Levels in the order they first come, plays in seed order. A play that comes twice, or
// plays of different bots, are a DataError.
SimulationReport MergePlays(std::vector<PlayResult> plays);

// Plays one level once in a fresh world made from `data` (read from `options.dataDir` when
// not given); the building block of Simulate.
PlayResult PlayOnce(const SimulatedLevel& level, const SimulationOptions& options, uint64_t seed);
PlayResult PlayOnce(const SimulatedLevel& level, const SimulationOptions& options, uint64_t seed,
                    const GameData& data);

}  // namespace cf
