// The difficulty simulator: the whole campaign played by the greedy bot, on one thread and on
// several, to show how the plays share out (plays per second should grow with the threads).
// scripts/sim_bench.sh measures the full run of 100 plays per level through the command line.

#include <benchmark/benchmark.h>

#include <thread>

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/level_simulation.h"
#include "platform/world.h"

namespace cf {
namespace {

std::vector<SimulatedLevel> Campaign() {
    std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 1);
    WorldScope scope(*world);
    std::vector<SimulatedLevel> levels;
    for (const auto& [number, level] : Level::all())
        levels.push_back({number, nullptr, ""});
    return levels;
}

// Arg: worker threads (0: every core). Two plays of every campaign level per iteration.
void BM_SimulateCampaign(benchmark::State& state) {
    const std::vector<SimulatedLevel> levels = Campaign();
    SimulationOptions options;
    options.dataDir = CHIPFALL_SOURCE_DATA_DIR;
    options.plays = 2;
    options.threads = static_cast<int>(state.range(0));
    double plays = 0, gameSeconds = 0;
    for (auto _ : state) {
        const SimulationReport report = Simulate(levels, options);
        plays += static_cast<double>(report.plays);
        gameSeconds += report.gameSeconds;
    }
    state.counters["plays/s"] = benchmark::Counter(plays, benchmark::Counter::kIsRate);
    state.counters["game-s/s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateCampaign)
    ->Arg(1)
    ->Arg(4)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace cf
