// Powerup cascades on a full 12 x 12 board with generators, the session playing: the longest
// single frame's update and the CPU time until the board rests again (every ladybird landed).
//   - two ultra colour bombs: every plain chip on the board at once, then the refill's
//     cascades;
//   - a rainbow heart with an area bomb: six branches, each ending in an area bomb;
//   - two ladybirds: a swarm of eleven, each weighing every chip of the board for its target.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "board/board_setup.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "session/session_rules.h"
#include "session/session_setup.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A 12 x 12 board in play and at rest, with the two powerups of a mix side by side.
struct MixBoard {
    World world;
    WorldScope scope{world};
    Ref<Chip> target, partner;

    MixBoard(uint64_t seed, const char* targetType, const char* partnerType) : world(seed) {
        RegisterGameTypes(world);
        test::AddBoardServices(world, CHIPFALL_SOURCE_DATA_DIR);
        LevelProfile::main() = test::SquareLevel(12, 100000000);
        SessionAssistant::Reset();
        FieldAssistant* fa = FieldAssistant::main();
        RoutineHandle h = fa->StartRoutine(fa->CreateField());
        world.RunUntil([h] { return h.done(); }, 60);
        SessionAssistant& s = *SessionAssistant::main();
        s.StartSession(FieldTarget::None, Limitation::Moves);
        RestFor(1);
        fa->AddPowerup(5, 6, targetType);
        fa->AddPowerup(6, 6, partnerType);
        target = Slot::GetSlot(5, 6)->GetChip();
        partner = Slot::GetSlot(6, 6)->GetChip();
        RestFor(1);
    }
    bool AtRest() { return SessionAssistant::main()->AtRestAndLanded(); }
    void RestFor(float seconds) {
        float held = 0;
        world.RunUntil(
            [&] {
                held = AtRest() ? held + world.fixedStep : 0;
                return held > seconds;
            },
            120);
    }
};

void Cascade(benchmark::State& state, const char* targetType, const char* partnerType) {
    double longest = 0, cpu = 0, frames = 0, gameSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<MixBoard>(seed++, targetType, partnerType);
        SessionAssistant::main()->MixChips(board->partner.get(), board->target.get());
        state.ResumeTiming();
        const double startCpu = ThreadCpuSeconds();
        const double startGame = board->world.clock().time;
        float held = 0;
        // Until the board has rested for half a second, as a player would see it settle.
        while (held <= 0.5f && board->world.clock().time - startGame < 120) {
            auto t0 = std::chrono::steady_clock::now();
            board->world.RunFrames(1);
            auto t1 = std::chrono::steady_clock::now();
            longest = std::max(longest, std::chrono::duration<double>(t1 - t0).count());
            held = board->AtRest() ? held + board->world.fixedStep : 0;
            frames += 1;
        }
        cpu += ThreadCpuSeconds() - startCpu;
        gameSeconds += board->world.clock().time - startGame;
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["cpu_ms_to_rest"] = cpu / n * 1e3;
    state.counters["frames_to_rest"] = frames / n;
    state.counters["game_s_to_rest"] = gameSeconds / n;
}

void BM_UltraColourMixWithUltra(benchmark::State& state) {
    Cascade(state, "UltraColorBomb", "UltraColorBomb");
}
BENCHMARK(BM_UltraColourMixWithUltra)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RainbowMixWithAreaBomb(benchmark::State& state) {
    Cascade(state, "RainbowHeart", "SimpleBomb");
}
BENCHMARK(BM_RainbowMixWithAreaBomb)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LadybirdSwarmOfEleven(benchmark::State& state) {
    Cascade(state, "Ladybird", "Ladybird");
}
BENCHMARK(BM_LadybirdSwarmOfEleven)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace cf
