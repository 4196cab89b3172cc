// The lightnings of a colour bomb mix as SDL's software renderer draws them: a fan of jagged
// lines from the board's middle to 120 chips of a 12 x 12 board at 540 x 960, each stroked three
// times (glow, line, core) into the line layer and copied onto the target once a frame. The
// argument is how many frames the lightnings keep their bends (1: new ones every frame; the
// game bends them 20 times a second, every third or fourth frame).

#ifdef CHIPFALL_HAVE_SDL

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/line_layer.h"

namespace cf {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kCell = 43, kLineWidth = 3.2f;

// Lines of five points as the lightnings bend them, from a sequence of the seed.
std::vector<std::vector<Vec2>> Lightnings(uint32_t seed) {
    uint32_t state = seed;
    auto jitter = [&state](float reach) {
        state = state * 1664525u + 1013904223u;
        return (static_cast<float>(state >> 8) / 16777216.0f * 2 - 1) * reach;
    };
    const Vec2 from{kWidth / 2.0f, kHeight / 2.0f};
    std::vector<std::vector<Vec2>> lines;
    for (int i = 0; i < 120; ++i) {
        const Vec2 to{kWidth / 2.0f + (static_cast<float>(i % 12) - 5.5f) * kCell,
                      kHeight / 2.0f + (static_cast<float>(i / 12) - 5.5f) * kCell};
        const float reach = (to - from).magnitude() * 0.1f;
        std::vector<Vec2> line{from};
        for (int k = 1; k <= 3; ++k)
            line.push_back(from + (to - from) * (static_cast<float>(k) / 4) +
                           Vec2{jitter(reach), jitter(reach)});
        line.push_back(to);
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_LightningGlowOfAColourBombMix(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        sdl::LineLayer layer(renderer);
        const auto framesPerBend = static_cast<uint32_t>(state.range(0));
        const struct {
            float width;
            SDL_Color color;
        } strokes[] = {{kLineWidth * 3, {120, 200, 255, 89}},
                       {kLineWidth, {120, 200, 255, 255}},
                       {kLineWidth * 0.4f, {214, 238, 255, 255}}};
        uint32_t frame = 0;
        std::vector<std::vector<Vec2>> lines;
        for (auto _ : state) {
            if (frame % framesPerBend == 0) {
                state.PauseTiming();
                lines = Lightnings(12345 + frame);
                state.ResumeTiming();
            }
            ++frame;
            for (const auto& line : lines)
                for (const auto& s : strokes)
                    layer.Add(line, s.width * 0.5f + 0.5f, s.color, kWidth, kHeight);
            layer.Flush();
            layer.EndFrame();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_LightningGlowOfAColourBombMix)
    ->ArgName("framesPerBend")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf

#endif  // CHIPFALL_HAVE_SDL
