#pragma once
// The game scene on a 540 x 960 screen with SDL's software renderer drawing it into an offscreen
// surface, as `chipfall shot` renders: what the drawing benchmarks start from.

#ifdef CHIPFALL_HAVE_SDL

#include <cstdint>
#include <memory>

#include "game/game_setup.h"
#include "platform/prefs.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/render_settings.h"
#include "platform/world.h"

namespace cf {

struct OffscreenGame {
    static constexpr int kWidth = 540, kHeight = 960;
    std::unique_ptr<World> world;
    sdl::OffscreenTarget target;

    OffscreenGame(uint64_t seed, const sdl::RenderSettings& settings)
        : world(MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, seed)),
          target(kWidth, kHeight, settings.font, &world->log()) {
        target.painter().SetShading(settings.shading);
        WorldScope scope(*world);
        world->SetPrefs(std::make_unique<MemoryPrefStore>());
        world->screen().width = kWidth;
        world->screen().height = kHeight;
        BuildGameScene(*world);
        world->RunFrames(1);
    }
};

}  // namespace cf

#endif  // CHIPFALL_HAVE_SDL
