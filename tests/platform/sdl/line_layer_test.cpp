/*
 * Checks that a line layer reuses lines it has kept without drawing them in a stale place or
 * colour. Each frame adds its lines, flushes them to a software renderer and ends the frame, and
 * the tests then read the pixels straight from the surface. A line that is not added during a
 * frame is no longer kept after it.
 */
#include "platform/sdl/line_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace cf::sdl {
namespace {

constexpr int kWidth = 64, kHeight = 32;

// A line layer over a small black software target.
class LineLayerTest : public ::testing::Test {
  protected:
    LineLayerTest() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // A failure leaves a null renderer for SetUp to report, since a fatal assertion cannot be
        // used in a constructor.
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~LineLayerTest() override {
        // The layer was built on the renderer and the renderer draws into the surface, so they go
        // in the reverse order of creation.
        layer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        layer = std::make_unique<LineLayer>(renderer);
    }
    // Clears the target, draws the lines in `color` and ends the frame.
    void Frame(const std::vector<std::vector<Vec2>>& lines, SDL_Color color) {
        SDL_FillRect(surface, nullptr, 0xff000000u);
        for (const auto& line : lines)
            layer->Add(line, 2, color, kWidth, kHeight);
        layer->Flush();
        layer->EndFrame();
    }
    uint32_t Pixel(int x, int y) const {
        uint32_t p;
        // Rows are found by pitch, since they may be padded. The copy avoids reading through a
        // wrongly typed pointer.
        std::memcpy(&p, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                    4);
        // Drops the alpha byte, so that colours compare as plain red, green and blue.
        return p & 0xffffffu;
    }
    std::vector<uint8_t> Pixels() const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        return {p, p + surface->pitch * surface->h};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<LineLayer> layer;
};

// Both lines start left of the target and end at x 40, so column 20 is on them and column 50 is
// not.
const std::vector<Vec2> kLow{{-10, 10}, {40, 10}};
const std::vector<Vec2> kHigh{{-10, 20}, {40, 20}};

TEST_F(LineLayerTest, AKeptLineDrawsAsItDidAndAMovedOneWhereItIsNow) {
    Frame({kLow}, {255, 0, 0, 255});
    const std::vector<uint8_t> first = Pixels();
    EXPECT_EQ(Pixel(20, 10), 0xff0000u);
    EXPECT_EQ(Pixel(20, 20), 0u);
    EXPECT_EQ(Pixel(50, 10), 0u) << "beyond the line's end";
    Frame({kLow}, {255, 0, 0, 255});
    // The whole surface is compared, edges included, so a reused line may not differ in a single
    // byte.
    EXPECT_EQ(Pixels(), first) << "the same line from what was kept";
    EXPECT_EQ(layer->kept(), 1u);
    // Moved: drawn where it is now, not where it was.
    Frame({kHigh}, {255, 0, 0, 255});
    EXPECT_EQ(Pixel(20, 10), 0u);
    EXPECT_EQ(Pixel(20, 20), 0xff0000u);
    // Fading, as a lightning does: the kept coverage in the new colour.
    Frame({kHigh}, {0, 0, 255, 128});
    // The shift removes blue, so any red left from the line's former colour would show here.
    EXPECT_EQ(Pixel(20, 20) >> 8, 0u);
    // Blue at alpha 128 over black gives 255 * 128 / 255 = 128, give or take rounding.
    EXPECT_NEAR(static_cast<int>(Pixel(20, 20) & 0xffu), 128, 1);
}

TEST_F(LineLayerTest, LinesNotDrawnForAFrameAreForgotten) {
    Frame({kLow, kHigh}, {255, 255, 255, 255});
    EXPECT_EQ(layer->kept(), 2u);
    Frame({kHigh}, {255, 255, 255, 255});
    EXPECT_EQ(layer->kept(), 1u);
    Frame({}, {255, 255, 255, 255});
    EXPECT_EQ(layer->kept(), 0u);
    // A new target size starts afresh.
    layer->Add(kLow, 2, {255, 255, 255, 255}, kWidth, kHeight);
    // Only the height differs. The entry made for the old size is dropped, which leaves the one
    // just added.
    layer->Add(kLow, 2, {255, 255, 255, 255}, kWidth, kHeight - 1);
    EXPECT_EQ(layer->kept(), 1u);
}

}  // namespace
}  // namespace cf::sdl
