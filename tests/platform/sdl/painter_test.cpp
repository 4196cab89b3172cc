/*
 * Draws one small scene into an offscreen target and reads single pixels back to check the
 * painter's shapes, outlines, glyphs, clips, blending, text and PNG output. The fixture builds the
 * scene afresh for each test; a test may then add or clip objects, and it makes its own target
 * with the world's log and calls Render before reading a pixel or saving. Probe points are given
 * in world units and go through Px, so they hold only for a 200 x 200 target under the fixture's
 * camera. The last test needs neither world nor target and looks at the shape and glyph geometry
 * directly.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/camera.h"
#include "platform/clip_rect.h"
#include "platform/render.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/render_settings.h"
#include "platform/sdl/shape_geometry.h"
#include "support/test_world.h"

namespace cf {
namespace {

// A small scene: a grey camera background, a red square left of centre, a blue ring right of
// it, a magenta diamond between them, a green outlined circle at the top and a text label at the
// bottom.
class PainterTest : public test::WorldTest {
  protected:
    PainterTest() {
        auto& camObj = world().CreateObject("Camera");
        camObj.SetPosition({0, 0, -10});
        auto& cam = camObj.AddComponent<Camera>();
        // The size is half the visible height, so 10 units fill the 200 pixels.
        cam.SetOrthographicSize(5);  // 200 x 200 pixels: 20 pixels per unit
        cam.SetBackground({0.5f, 0.5f, 0.5f, 1});

        // Each sprite starts as a 2 x 2 box centred on its position, 40 pixels a side. The
        // returned reference lets the caller adjust it further, as the diamond and the green
        // circle need.
        auto sprite = [&](const char* name, Vec3 pos, Shape shape, Color color) -> SpriteRenderer& {
            auto& o = world().CreateObject(name);
            o.SetPosition(pos);
            auto& s = o.AddComponent<SpriteRenderer>();
            s.SetShape(shape);
            s.SetColor(color);
            s.SetSize({2, 2});
            return s;
        };
        sprite("Red", {-2.5f, 0, 0}, Shape::Square, {1, 0, 0, 1});
        sprite("Blue", {2.5f, 0, 0}, Shape::Ring, {0, 0, 1, 1});
        sprite("Diamond", {0, 0, 0}, Shape::Diamond, {1, 0, 1, 1}).SetSize({1.6f, 1.6f});
        auto& green = sprite("Green", {0, 3, 0}, Shape::Circle, {0, 1, 0, 1});
        green.SetOutline({0, 0, 0, 1});
        green.SetOutlineWidth(0.2f);
        green.SetGlyph(Glyph::Dot);
        green.SetGlyphColor({1, 1, 0, 1});
        auto& label = world().CreateObject("Label");
        label.SetPosition({0, -3.5f, 0});
        auto& t = label.AddComponent<TextRenderer>();
        t.SetText("得分 123");
        t.SetFontSize(1.2f);
        t.SetColor({1, 1, 1, 1});
    }
    static sdl::FontSettings Font() { return sdl::LoadRenderSettings("").font; }
};

// Screen pixel of a world point under the 20-pixels-per-unit camera above.
std::pair<int, int> Px(float x, float y) {
    // The world origin lands on pixel (100, 100) and rows count upwards: the red square's centre
    // (-2.5, 0) becomes (50, 100), and the label at y = -3.5 sits on row 30.
    return {static_cast<int>(100 + x * 20), static_cast<int>(100 + y * 20)};
}

// Alpha is not compared, so callers may give three channels only. The 0.02 leaves about 5 steps of
// 255 for rounding, as 0.5 has no exact 8-bit value.
void ExpectColor(const sdl::OffscreenTarget& t, float x, float y, Color want, const char* what) {
    auto [px, py] = Px(x, y);
    Color c = t.ReadPixel(px, py);
    EXPECT_NEAR(c.r, want.r, 0.02) << what;
    EXPECT_NEAR(c.g, want.g, 0.02) << what;
    EXPECT_NEAR(c.b, want.b, 0.02) << what;
}

TEST_F(PainterTest, ShapesOutlinesGlyphsAndBackgroundLandWhereTheCameraPutsThem) {
    sdl::OffscreenTarget target(200, 200, Font(), &world().log());
    target.Render(world());
    ExpectColor(target, -2.5f, 0, {1, 0, 0}, "square centre");
    // The square reaches from (-3.5, -1) to (-1.5, 1), so this point near its corner would miss a
    // circle or a diamond of the same size.
    ExpectColor(target, -3.3f, 0.8f, {1, 0, 0}, "square corner");
    ExpectColor(target, 2.5f, 0, {0.5f, 0.5f, 0.5f}, "the ring's hole shows the background");
    ExpectColor(target, 2.5f + 0.8f, 0, {0, 0, 1}, "ring band");
    ExpectColor(target, 0, 0.5f, {1, 0, 1}, "diamond");
    // The diamond's half-width is 0.8. Here |x| + |y| is 1.2, beyond its slanted edge, while 0.6
    // on each axis is still within its box.
    ExpectColor(target, -0.6f, -0.6f, {0.5f, 0.5f, 0.5f}, "outside the diamond, inside its box");
    ExpectColor(target, 0, 3, {1, 1, 0}, "glyph over the circle");
    ExpectColor(target, 0, 3.6f, {0, 1, 0}, "circle fill");
    // The circle's edge is 1 unit from its centre at y = 3, so 0.97 falls in the 0.2 wide outline,
    // while 0.6 above was still fill.
    ExpectColor(target, 0, 3.97f, {0, 0, 0}, "outline on the circle's edge");
    ExpectColor(target, 4.5f, 4.5f, {0.5f, 0.5f, 0.5f}, "empty corner");
    ExpectColor(target, 0, 1.5f, {0.5f, 0.5f, 0.5f}, "between the shapes");

    // The text covers some pixels around its anchor with white, unless no font is found.
    if (target.painter().hasFont()) {
        // Columns 40 to 159 and rows 20 to 39 are world x -3 to 3 and y -4 to -3, where only the
        // label draws. The grey background has red at 0.5, so it is not counted.
        int white = 0;
        for (int x = 40; x < 160; ++x)
            for (int y = 20; y < 40; ++y)
                if (target.ReadPixel(x, y).r > 0.9f) ++white;
        EXPECT_GT(white, 40) << "the label is drawn";
    }

    // Set this variable to an existing folder to keep the picture for a look by eye; without it
    // nothing is written.
    const char* dir = std::getenv("CHIPFALL_TEST_OUT");
    if (dir) {
        std::string error;
        EXPECT_TRUE(target.SavePng(std::string(dir) + "/painter_scene.png", &error)) << error;
    }
}

TEST_F(PainterTest, TintAlphaAndSortingDecideWhatShows) {
    // A half-transparent white square over the red one, and a black one under it that is hidden.
    auto add = [&](const char* name, Color c, int order, float alpha) {
        auto& o = world().CreateObject(name);
        o.SetPosition({-2.5f, 0, 0});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetColor(c);
        s.SetSortingOrder(order);
        s.SetAlpha(alpha);
    };
    // Half white over red gives 0.5 * (1, 1, 1) + 0.5 * (1, 0, 0) = (1, 0.5, 0.5). Were the black
    // square drawn above the red one, the result would be grey instead.
    add("Over", {1, 1, 1, 1}, 5, 0.5f);
    add("Under", {0, 0, 0, 1}, -5, 1);
    sdl::OffscreenTarget target(200, 200, Font(), &world().log());
    target.Render(world());
    ExpectColor(target, -2.5f, 0, {1, 0.5f, 0.5f}, "white at half alpha over red");
}

TEST_F(PainterTest, AClipShowsOnlyWhatLiesInsideItsRect) {
    // The red square keeps its left half; the green circle above keeps its lower half with its
    // outline and glyph, cut on one edge only.
    auto& red = world().Find("Red")->AddComponent<ClipRect>();
    // The rect is left, bottom, right, top, measured from the object's own position: x from -1 to
    // 0 is world x from -3.5 to -2.5.
    red.SetRect({-1, -1, 0, 1});
    auto& green = world().Find("Green")->AddComponent<ClipRect>();
    // kOpen leaves three sides without a limit, so only the top edge cuts, at the circle's centre,
    // y = 3.
    green.SetRect({-ClipRect::kOpen, -ClipRect::kOpen, ClipRect::kOpen, 0});
    sdl::OffscreenTarget target(200, 200, Font(), &world().log());
    target.Render(world());
    ExpectColor(target, -3, 0, {1, 0, 0}, "the square's left half");
    ExpectColor(target, -2, 0, {0.5f, 0.5f, 0.5f}, "its right half is cut away");
    ExpectColor(target, 0, 2.2f, {0, 1, 0}, "the circle's lower half");
    ExpectColor(target, 0, 3.6f, {0.5f, 0.5f, 0.5f}, "its upper half is cut away");
    ExpectColor(target, 2.5f + 0.8f, 0, {0, 0, 1}, "unclipped shapes still draw");
}

TEST_F(PainterTest, AClipOfSeveralRectsShowsWhatLiesInAnyOfThem) {
    // The red square shows in two strips with a gap between them, a hole it must not cover.
    auto& red = world().Find("Red")->AddComponent<ClipRect>();
    // In world x the first strip is -3.5 to -3.1 and the other two rects share -2.3 to -1.5, one
    // on top of the other, meeting at y = 0.3. Clipping to the box around all three would wrongly
    // fill the gap.
    red.SetRects({{-1, -1, -0.6f, 1}, {0.2f, -1, 1, 0.3f}, {0.2f, 0.3f, 1, 1}});
    sdl::OffscreenTarget target(200, 200, Font(), &world().log());
    target.Render(world());
    ExpectColor(target, -3.3f, 0, {1, 0, 0}, "the first strip");
    ExpectColor(target, -2.7f, 0, {0.5f, 0.5f, 0.5f}, "the gap between the strips");
    ExpectColor(target, -2.1f, 0, {1, 0, 0}, "the second strip");
    // At y = 0.4 only the third rect holds this point; the probe before it, at y = 0, is in the
    // second.
    ExpectColor(target, -2.1f, 0.4f, {1, 0, 0}, "the third, on the second");
    ExpectColor(target, 2.5f + 0.8f, 0, {0, 0, 1}, "unclipped shapes still draw");
}

// Looks are drawn once into textures and copied from then on; one too big for a texture is
// drawn as geometry instead.
TEST_F(PainterTest, RepeatedAndHugeShapesDrawTheSame) {
    auto& huge = world().CreateObject("Huge");
    huge.SetPosition({0, 0, 1});
    auto& s = huge.AddComponent<SpriteRenderer>();
    s.SetColor({0, 0.5f, 1, 1});
    s.SetSize({300, 300});  // 6000 pixels wide
    s.SetSortingOrder(-10);
    sdl::OffscreenTarget target(200, 200, Font(), &world().log());
    // The first frame meets every look for the first time and the later ones repeat them, so the
    // same probes cover both ways of drawing.
    for (int frame = 0; frame < 3; ++frame) {
        target.Render(world());
        ExpectColor(target, 4.5f, 4.5f, {0, 0.5f, 1}, "the huge square behind everything");
        ExpectColor(target, -2.5f, 0, {1, 0, 0}, "square centre");
        // The expected colour is the huge square's, not the camera's grey: a cached ring must keep
        // its hole transparent.
        ExpectColor(target, 2.5f, 0, {0, 0.5f, 1}, "the ring's hole shows what is behind");
        ExpectColor(target, 0, 3, {1, 1, 0}, "glyph over the circle");
    }
}

TEST_F(PainterTest, MissingFontSkipsTextsWithOneLogLine) {
    sdl::OffscreenTarget target(200, 200, {"/nonexistent/font.ttf", 0}, &world().log());
    target.Render(world());
    // The second frame would add another line if the missing font were reported on every draw.
    target.Render(world());
    EXPECT_FALSE(target.painter().hasFont());
    // Only lines naming the font path count, so other log messages do not disturb the test.
    int lines = 0;
    for (const auto& l : world().log().lines())
        if (l.text.find("/nonexistent/font.ttf") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    ExpectColor(target, -2.5f, 0, {1, 0, 0}, "shapes still draw");
}

TEST_F(PainterTest, ScreenshotIsAPngOfTheTargetsSize) {
    // Unequal sides make swapped width and height show up.
    sdl::OffscreenTarget target(120, 80, Font(), &world().log());
    target.Render(world());
    // The process id keeps test processes running at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("chipfall_painter_shot_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(target.SavePng(path.string(), &error)) << error;
    SDL_Surface* back = IMG_Load(path.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 120);
    EXPECT_EQ(back->h, 80);
    SDL_FreeSurface(back);
    std::filesystem::remove(path);
    // A failed save returns false and names the path in the error text.
    EXPECT_FALSE(target.SavePng("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST(ShapeGeometryTest, EveryShapeAndGlyphStaysInsideTheSpriteBox) {
    for (int s = 0; s < kShapeCount; ++s) {
        const auto& g = sdl::GeometryOf(static_cast<Shape>(s));
        ASSERT_FALSE(g.fills.empty()) << ShapeName(static_cast<Shape>(s));
        ASSERT_FALSE(g.edges.empty());
        for (const auto& f : g.fills)
            for (Vec2 p : f.points) {
                // Points are in units of the sprite's size, centred on 0, so the box ends at 0.5;
                // the extra 0.001 is for float rounding.
                EXPECT_LE(std::fabs(p.x), 0.501f) << ShapeName(static_cast<Shape>(s));
                EXPECT_LE(std::fabs(p.y), 0.501f) << ShapeName(static_cast<Shape>(s));
            }
    }
    // Value 0 is left out, so it may have no geometry. Any other glyph may consist of fills,
    // strokes or both, but not of nothing.
    for (int gl = 1; gl < kGlyphCount; ++gl) {
        const auto& g = sdl::GeometryOf(static_cast<Glyph>(gl));
        EXPECT_FALSE(g.fills.empty() && g.strokes.empty()) << GlyphName(static_cast<Glyph>(gl));
    }
}

}  // namespace
}  // namespace cf
