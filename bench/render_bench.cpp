// What one frame of the desktop game costs during a big cascade: the world's step plus drawing
// the whole game scene (board, camera, interface) with SDL's software renderer into an
// offscreen surface, the way `chipfall shot` renders. A 12 x 12 board on a 540 x 960 frame,
// the two ultra colour bombs of a mix set off side by side, frames timed until the board has
// rested again.

#ifdef CHIPFALL_HAVE_SDL

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/level_scene.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "offscreen_game.h"
#include "platform/prefs.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/render_settings.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

bool AtRest() {
    SessionAssistant* s = SessionAssistant::main();
    return s && s->AtRestAndLanded();
}

// The game scene with the level on the board, in play and at rest, and the render target.
struct RenderedGame : OffscreenGame {
    Ref<Chip> a, b;

    RenderedGame(uint64_t seed, const sdl::RenderSettings& settings)
        : OffscreenGame(seed, settings) {
        WorldScope scope(*world);
        // A score goal out of reach: the level never ends.
        app::StartLevelAndSettle(*world, test::SquareLevel(12, 100000000));
        RestFor(0.5f);
        FieldAssistant* field = FieldAssistant::main();
        field->AddPowerup(5, 6, "UltraColorBomb");
        field->AddPowerup(6, 6, "UltraColorBomb");
        a = Slot::GetSlot(5, 6)->GetChip();
        b = Slot::GetSlot(6, 6)->GetChip();
        RestFor(0.5f);
        target.Render(*world);  // the first draw fills the text cache
    }
    void RestFor(float seconds) {
        float held = 0;
        world->RunUntil(
            [&] {
                held = AtRest() ? held + world->fixedStep : 0;
                return held > seconds;
            },
            120);
    }
};

void BM_RenderFrameDuringUltraMix(benchmark::State& state) {
    const sdl::RenderSettings settings = sdl::LoadRenderSettings(CHIPFALL_SOURCE_DATA_DIR);
    // Milliseconds, every frame of every cascade: the whole frame, and its step and draw alone.
    std::vector<double> frames, steps, draws;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<RenderedGame>(seed++, settings);
        World& world = *game->world;
        WorldScope scope(world);
        if (!game->a || !game->b) {
            state.SkipWithError("the two bombs were not on the board");
            break;
        }
        SessionAssistant::main()->MixChips(game->b.get(), game->a.get());
        state.ResumeTiming();
        const double start = world.clock().time;
        float held = 0;
        // Until the board has rested for half a second, as a player would see it settle.
        while (held <= 0.5f && world.clock().time - start < 120) {
            using Ms = std::chrono::duration<double, std::milli>;
            const auto t0 = std::chrono::steady_clock::now();
            world.RunFrames(1);
            const auto t1 = std::chrono::steady_clock::now();
            game->target.Render(world);
            const auto t2 = std::chrono::steady_clock::now();
            frames.push_back(Ms(t2 - t0).count());
            steps.push_back(Ms(t1 - t0).count());
            draws.push_back(Ms(t2 - t1).count());
            held = AtRest() ? held + world.fixedStep : 0;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    if (frames.empty()) return;
    const double perCascade =
        static_cast<double>(frames.size()) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // Median, 95th percentile and worst of each measure.
    auto report = [&state](const char* name, std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        const std::string n = name;
        state.counters[n + "median_ms"] = v[v.size() / 2];
        state.counters[n + "p95_ms"] = v[v.size() * 95 / 100];
        state.counters[n + "worst_ms"] = v.back();
    };
    report("", frames);
    report("step_", steps);
    report("draw_", draws);
    state.counters["frames"] = perCascade;
}
BENCHMARK(BM_RenderFrameDuringUltraMix)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace cf

#endif  // CHIPFALL_HAVE_SDL
