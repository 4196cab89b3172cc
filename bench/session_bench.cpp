// Session costs: whole levels played headless by the greedy bot (game seconds simulated per
// wall second, on one core), and the move search and the solution finder on a full board.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "board/board_setup.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "session/headless_play.h"
#include "session/session_assistant.h"
#include "session/session_rules.h"
#include "session/session_setup.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

// Plays one whole level per iteration, each in a fresh world seeded 1, 2, 3 and so on, and sums
// game seconds, wall seconds and moves over all of them. Building the world and its scene happens
// with the benchmark's timer paused.
void BotGame(benchmark::State& state, int size) {
    double gameSeconds = 0;
    double wallSeconds = 0;
    int moves = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, seed++);
        WorldScope scope(*world);
        // Set before the scene is built, so that whatever reads or writes prefs from there on
        // meets this new, empty store.
        world->SetPrefs(std::make_unique<MemoryPrefStore>());
        BuildGameScene(*world);
        PlayOptions options;
        options.bot = PlayOptions::Bot::Greedy;
        // The bot plays to the level's end rather than for a set number of moves. Its own seed
        // keeps the default, so only the world's seed differs between plays.
        options.untilEnd = true;
        state.ResumeTiming();
        // A clock of its own, because the rate below needs the wall time of PlayHeadless alone as
        // a plain number.
        auto start = std::chrono::steady_clock::now();
        PlayOutcome out = PlayHeadless(*world, test::SquareLevel(size, 1000000), options);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += out.gameSeconds;
        moves += out.movesMade;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // A ratio of the sums, so longer plays weigh more: 300 game seconds in 2 wall seconds give
    // 150. The floor of 1e-9 keeps the divisor above zero.
    state.counters["game_s_per_wall_s"] = gameSeconds / std::max(wallSeconds, 1e-9);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["moves"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

void BM_BotGameNineByNine(benchmark::State& state) {
    BotGame(state, 9);
}
// The seed restarts at 1 on every call, so the five iterations play seeds 1 to 5 each time and
// runs stay comparable.
BENCHMARK(BM_BotGameNineByNine)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BotGameTwelveByTwelve(benchmark::State& state) {
    BotGame(state, 12);
}
BENCHMARK(BM_BotGameTwelveByTwelve)->Unit(benchmark::kMillisecond)->Iterations(5);

// A full 12 x 12 board at rest, with the game's rules, and the session playing.
struct FullBoard {
    // Must stay above the scope, which is built from it and has to be destroyed first.
    World world{11};
    WorldScope scope{world};

    FullBoard() {
        RegisterGameTypes(world);
        test::AddBoardServices(world, CHIPFALL_SOURCE_DATA_DIR);
        LevelProfile::main() = test::SquareLevel(12, 1000000);
        SessionAssistant::Reset();
        FieldAssistant* fa = FieldAssistant::main();
        // The field is built by a routine that advances only as the world runs, hence the wait for
        // its handle before the chips are settled.
        RoutineHandle h = fa->StartRoutine(fa->CreateField());
        world.RunUntil([h] { return h.done(); }, 60);
        test::SettleAllChips();
        SessionAssistant::main()->EnterPhase(LevelPhase::Playing);
    }
};

void BM_FindMovesTwelveByTwelve(benchmark::State& state) {
    FullBoard b;
    SessionAssistant& s = *SessionAssistant::main();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<Move> moves = s.FindMoves();
        // Overwritten, not summed: nothing steps the world between searches, so each one sees the
        // same board.
        found = moves.size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(found);
}
BENCHMARK(BM_FindMovesTwelveByTwelve)->Unit(benchmark::kMicrosecond);

// Blocks two columns wide and three rows high share an id: x 4 and 5 with y 3 to 5 give (2 + 1) %
// 3 = 0. The world is not stepped after the recolouring, so the matches stay on the board for
// every iteration.
void BM_FindSolutionsTwelveByTwelve(benchmark::State& state) {
    FullBoard b;
    // Stripes of three colours: lines and squares all over the board.
    for (Slot* s : Slot::all().Slots())
        if (Chip* c = s->GetChip()) c->id = (s->x / 2 + s->y / 3) % 3;
    SessionAssistant& s = *SessionAssistant::main();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<Solution> solutions = s.FindSolutions();
        found = solutions.size();
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["solutions"] = static_cast<double>(found);
}
BENCHMARK(BM_FindSolutionsTwelveByTwelve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cf
