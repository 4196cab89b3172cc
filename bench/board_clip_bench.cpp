// What drawing a board at rest costs when its chips are cut to cells around holes inside it
// (a clip of several rects, each chip drawn in the parts it reaches) against the same board
// without holes (one rect): a 12 x 12 board at 540 x 960 with SDL's software renderer, the
// draw alone, as `chipfall shot` renders.

#ifdef CHIPFALL_HAVE_SDL

#include <benchmark/benchmark.h>

#include <memory>

#include "app/level_scene.h"
#include "offscreen_game.h"
#include "platform/sdl/render_settings.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

void BM_DrawRestingBoard(benchmark::State& state) {
    const bool holes = state.range(0) != 0;
    const sdl::RenderSettings settings = sdl::LoadRenderSettings(CHIPFALL_SOURCE_DATA_DIR);
    OffscreenGame game(1, settings);
    World& world = *game.world;
    sdl::OffscreenTarget& target = game.target;
    WorldScope scope(world);
    std::shared_ptr<LevelProfile> level = test::SquareLevel(12, 100000000);
    // Two holes of 2 x 4 cells inside the board, as the campaign's largest boards have.
    if (holes)
        for (int x : {3, 4, 7, 8})
            for (int row = 4; row < 8; ++row)
                level->SetSlot(x, row, false);
    app::StartLevelAndSettle(world, level);
    world.RunFrames(300);  // the goal banner gone, the board at rest
    target.Render(world);  // the first draw fills the caches
    for (auto _ : state)
        target.Render(world);
}
BENCHMARK(BM_DrawRestingBoard)
    ->ArgName("holes")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace cf

#endif  // CHIPFALL_HAVE_SDL
