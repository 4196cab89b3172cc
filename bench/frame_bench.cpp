// What a headless frame costs, on a 9 x 9 campaign level (20) and a 12 x 12 one (61): a whole
// play of the greedy bot (frames per play, mean cost of a frame), frames of a board at rest, and
// the busy frames of a move played on it until the board rests again. scripts/sim_bench.sh runs
// these beside the simulator's plays per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "board/level_profile.h"
#include "board/slot.h"
#include "game/game_setup.h"
#include "platform/world.h"
#include "session/control_assistant.h"
#include "session/headless_play.h"
#include "session/move_search.h"
#include "session/session_assistant.h"

namespace cf {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The greedy bot on `level` in a fresh game world: `moves` moves then at rest, or (0) to the
// level's end; the play's wall time is added to `seconds`.
std::unique_ptr<World> GreedyPlay(int level, int moves, uint64_t seed,
                                  PlayOutcome* outcome = nullptr, double* seconds = nullptr) {
    std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, seed);
    WorldScope scope(*world);
    BuildGameScene(*world);
    PlayOptions play;
    play.bot = PlayOptions::Bot::Greedy;
    play.botMoves = moves;
    play.untilEnd = moves == 0;
    play.botSeed = seed;
    const Clock::time_point start = Clock::now();
    PlayOutcome played = PlayHeadless(*world, Level::Get(level), play);
    if (seconds) *seconds += Seconds(start);
    if (outcome) *outcome = std::move(played);
    return world;
}

// Arg: level. One whole play of the greedy bot per iteration.
void BM_FramesOfAPlay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double frames = 0, seconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        PlayOutcome outcome;
        std::unique_ptr<World> world = GreedyPlay(level, 0, seed++, &outcome, &seconds);
        frames += static_cast<double>(outcome.frames);
    }
    state.counters["frames/play"] = frames / static_cast<double>(state.iterations());
    state.counters["us/frame"] = 1e6 * seconds / frames;
}
BENCHMARK(BM_FramesOfAPlay)->Arg(20)->Arg(61)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg: level. Frames of a board at rest after two moves.
void BM_FrameAtRest(benchmark::State& state) {
    std::unique_ptr<World> world = GreedyPlay(static_cast<int>(state.range(0)), 2, 3);
    WorldScope scope(*world);
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        world->RunFrames(1);
    state.counters["us/frame"] = 1e6 * Seconds(start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameAtRest)->Arg(20)->Arg(61)->Unit(benchmark::kMicrosecond);

// Arg: level. The frames of one move, from the swap until the board rests again.
void BM_FrameBusy(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double frames = 0, seconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = GreedyPlay(level, 1, seed++);
        WorldScope scope(*world);
        SessionAssistant* session = SessionAssistant::main();
        const std::vector<Move> moves = session->FindMoves();
        state.ResumeTiming();
        if (moves.empty()) continue;
        const Clock::time_point start = Clock::now();
        const Move& m = moves.front();
        if (Slot* from = Slot::GetSlot(m.fromX, m.fromY))
            ControlAssistant::RequestSwap(from->GetChip(), Towards(m));
        long long n = 0;
        do {
            world->RunFrames(1);
            ++n;
        } while ((n < 10 || !session->AtRestAndLanded()) && n < 60 * 60);
        seconds += Seconds(start);
        frames += static_cast<double>(n);
    }
    state.counters["frames/move"] = frames / static_cast<double>(state.iterations());
    state.counters["us/frame"] = frames > 0 ? 1e6 * seconds / frames : 0;
}
BENCHMARK(BM_FrameBusy)->Arg(20)->Arg(61)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace cf
