/*
 * Builds small scenes and checks the flat list of draw items made from them: which renderers
 * appear, in what order, and with what final transform, colour and clip. World lists are built for
 * a camera, while canvas content goes into a separate list measured in pixels. Line points and
 * clip parts sit in arrays shared by the whole list, and an item refers to its own by a first
 * index and a count. The tests build the list again after each change to the scene.
 */
#include "platform/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clip_rect.h"
#include "platform/errors.h"
#include "platform/particles.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

class DrawListTest : public WorldTest {
  protected:
    // The camera is an ordinary object at the origin of the test's world, so world coordinates are
    // also relative to the view's centre.
    DrawListTest() { cam = &world().CreateObject("Camera").AddComponent<Camera>(); }
    SpriteRenderer& Sprite(const char* name, const char* layer, int order,
                           SceneObject* parent = nullptr) {
        auto& s = world().CreateObject(name, parent).AddComponent<SpriteRenderer>();
        s.SetSortingLayer(layer);
        s.SetSortingOrder(order);
        return s;
    }
    // Reads names through the items' source pointers, so the objects must still be alive when this
    // is called.
    static std::vector<std::string> Names(const DrawList& l) {
        std::vector<std::string> out;
        for (auto& it : l.items)
            out.push_back(it.source->gameObject().name());
        return out;
    }
    Camera* cam = nullptr;
};

// The layer outranks the order: 'back' comes first with order 100 and 'ui' last with -5. The two
// chips of order 1 tie and keep the order they were made in.
TEST_F(DrawListTest, SortedByLayerThenOrderThenCreation) {
    Sprite("ui", "UI", -5);
    Sprite("chipB", "Chips", 2);
    Sprite("chipA", "Chips", 1);
    Sprite("back", "Background", 100);
    Sprite("chipA2", "Chips", 1);
    Sprite("fx", "Effects", 0);
    EXPECT_EQ(Names(BuildDrawList(world(), *cam)),
              (std::vector<std::string>{"back", "chipA", "chipA2", "chipB", "fx", "ui"}));
    cam->SetCullingLayers({"Chips"});
    EXPECT_EQ(Names(BuildDrawList(world(), *cam)),
              (std::vector<std::string>{"chipA", "chipA2", "chipB"}));
}

TEST_F(DrawListTest, SkipsHiddenInactiveAndDisabled) {
    Sprite("shown", "Default", 0);
    Sprite("hidden", "Default", 0).SetVisible(false);
    Sprite("off", "Default", 0).gameObject().SetActive(false);
    Sprite("disabled", "Default", 0).SetEnabled(false);
    auto& parent = world().CreateObject("parent");
    Sprite("orphan", "Default", 0, &parent);
    // The sprite below stays active in itself; it is left out because its parent is not.
    parent.SetActive(false);
    EXPECT_EQ(Names(BuildDrawList(world(), *cam)), (std::vector<std::string>{"shown"}));
}

TEST_F(DrawListTest, FinalTransformAndColour) {
    auto& parent = world().CreateObject("parent");
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    auto& s = Sprite("s", "Default", 0, &parent);
    s.SetOffset({0.5f, 0});
    s.SetColor({1, 1, 1, 0.5f});
    s.SetTint({1, 0, 0, 1});
    s.SetAlpha(0.5f);
    s.SetOutline({0, 0, 1, 1});
    auto list = BuildDrawList(world(), *cam);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& it = list.items[0];
    // The offset (0.5, 0) doubles to (1, 0), turns by 90 degrees to (0, 1) and lands on the
    // parent's (1, 2), giving (1, 3).
    EXPECT_NEAR(it.position.x, 1, 1e-5);
    EXPECT_NEAR(it.position.y, 3, 1e-5) << "the offset turns and scales with the object";
    EXPECT_FLOAT_EQ(it.rotation, 90);
    EXPECT_EQ(it.scale, (Vec2{2, 2}));
    // Colour, tint and alpha multiply: the alpha is 0.5 * 1 * 0.5 = 0.25, and the tint takes out
    // green and blue.
    EXPECT_EQ(it.color, (Color{1, 0, 0, 0.25f}));
    // The red tint turns the blue outline black. Its alpha is 1 * 0.5, as the sprite's own colour
    // alpha has no part in it; otherwise it would be 0.25.
    EXPECT_EQ(it.outline, (Color{0, 0, 0, 0.5f})) << "tint and alpha fade the outline too";
}

TEST_F(DrawListTest, LinesTextsAndParticles) {
    auto& line = world().CreateObject("line").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {1, 1, 0});
    line.SetPosition(2, {2, 0, 0});
    // With a count of 3 the valid indices are 0 to 2, and a write beyond them must neither grow
    // the line nor throw.
    line.SetPosition(7, {9, 9, 9});  // ignored
    line.SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
    line.SetAlpha(0.5f);
    auto& empty = world().CreateObject("empty").AddComponent<TextRenderer>();
    (void)empty;
    auto& text = world().CreateObject("text").AddComponent<TextRenderer>();
    text.SetText("你好");
    auto& ps = world().CreateObject("ps").AddComponent<ParticleSystem>();
    ps.Play();  // no burst configured: nothing to draw

    auto list = BuildDrawList(world(), *cam);
    ASSERT_EQ(list.items.size(), 2u) << "an empty text and a system without particles draw nothing";
    const DrawItem& l = list.items[0];
    EXPECT_EQ(l.kind, DrawKind::Line);
    ASSERT_EQ(l.pointCount, 3u);
    // Points are found through firstPoint, since the array belongs to the list and not to the
    // item.
    EXPECT_EQ(list.points[l.firstPoint + 1], (Vec2{1, 1}));
    EXPECT_EQ(l.startColor, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(l.endColor, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(list.items[1].text, "你好");
}

TEST_F(DrawListTest, CanvasesDrawInPixelsAfterTheWorld) {
    world().screen().width = 400;
    world().screen().height = 800;
    auto& canvas = world().CreateObject("Canvas");
    auto& ss = canvas.AddComponent<ScreenSpace>();
    ss.SetReferenceHeight(400);
    // No frame runs in this test, so the canvas is brought up to date by hand. At 800 pixels for
    // 400 reference units its scale is 2.
    ss.Refresh();
    auto& button = Sprite("button", "Default", 0, &canvas);
    button.gameObject().SetLocalPosition({100, 50, 0});
    auto& top = world().CreateObject("Top");
    top.AddComponent<ScreenSpace>().SetSortingOrder(1);
    // Background sorts before Default, yet this sprite must come second, because its canvas has
    // the higher order.
    Sprite("overlay", "Background", 0, &top);
    Sprite("board", "Default", 0);

    // Sprites below a canvas stay out of the camera's list.
    EXPECT_EQ(Names(BuildDrawList(world(), *cam)), (std::vector<std::string>{"board"}));
    auto screen = BuildScreenDrawList(world());
    EXPECT_TRUE(screen.screenSpace);
    EXPECT_EQ(Names(screen), (std::vector<std::string>{"button", "overlay"}))
        << "canvas order comes before layers";
    EXPECT_EQ(screen.items[0].position, (Vec2{200, 100})) << "reference units scale to pixels";
    // Positions are pixels already, so the mapping leaves them as they are.
    EXPECT_EQ(screen.ToScreen({3, 4}), (Vec2{3, 4}));
}

TEST_F(DrawListTest, ClipsCutWhatTheirObjectShowsOnTheirLayersAndNest) {
    auto& board = world().CreateObject("Board");
    board.SetPosition({10, 0, 0});
    board.SetLocalScale({2, 2, 1});
    auto& frame = board.AddComponent<ClipRect>();
    frame.SetRect({-1, -1, 1, 1});
    frame.SetLayers({"Chips"});
    auto& slot = world().CreateObject("Slot", &board);
    slot.SetLocalPosition({0.5f, 0, 0});
    auto& entry = slot.AddComponent<ClipRect>();  // cut on its top edge only
    // An open edge leaves that side to the clips around it, so this one lowers the top and nothing
    // else.
    entry.SetRect({-ClipRect::kOpen, -ClipRect::kOpen, ClipRect::kOpen, 0.25f});
    entry.SetLayers({"Chips"});
    Sprite("chip", "Chips", 0, &slot);
    Sprite("tile", "Slots", 0, &slot);
    Sprite("outside", "Chips", 0);

    auto list = BuildDrawList(world(), *cam);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"tile", "chip", "outside"}));
    EXPECT_FALSE(list.items[0].clipped) << "a layer the clips do not name";
    ASSERT_TRUE(list.items[1].clipped);
    // The board at x 10 with scale 2 spans 8 to 12 and -2 to 2. The slot inherits the scale, so
    // its top edge of 0.25 lies at 0.5 and wins as the tighter one.
    EXPECT_EQ(list.items[1].clip, (Rect{8, -2, 12, 0.5f}))
        << "the board's rect in world units, its top cut by the slot's edge";
    EXPECT_FALSE(list.items[2].clipped);

    entry.SetEnabled(false);
    // With the slot's clip off, the top returns to the board's own 2.
    EXPECT_EQ(BuildDrawList(world(), *cam).items[1].clip, (Rect{8, -2, 12, 2}));
    frame.SetLayers({});  // every layer
    EXPECT_TRUE(BuildDrawList(world(), *cam).items[0].clipped);
    EXPECT_THROW(frame.SetLayers({"Nowhere"}), GameError);
}

TEST_F(DrawListTest, AClipOfSeveralRectsCutsToTheirPartsWithinTheClipsAroundIt) {
    // A board of two rows with a hole between them, inside a panel that cuts its right side.
    auto& panel = world().CreateObject("Panel");
    panel.AddComponent<ClipRect>().SetRect(
        {-ClipRect::kOpen, -ClipRect::kOpen, 3, ClipRect::kOpen});
    auto& board = world().CreateObject("Board", &panel);
    board.SetPosition({1, 0, 0});
    auto& cells = board.AddComponent<ClipRect>();
    // Given in the board's own units. The first row moves by 1 to -3..5 and is cut at the panel's
    // right edge to -3..3.
    cells.SetRects({{-4, 1, 4, 2}, {-4, -2, 4, -1}, {-4, 10, -3, 11}});
    // The rect of a clip with several parts is their bounding box, gaps included.
    EXPECT_EQ(cells.rect(), (Rect{-4, -2, 4, 11}));
    Sprite("a", "Chips", 0, &board);
    Sprite("b", "Chips", 1, &board);
    // Sits one object deeper than the others, yet must share the same three parts.
    Sprite("c", "Chips", 2, &world().CreateObject("Cell", &board));

    const DrawList list = BuildDrawList(world(), *cam);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.clipParts, (std::vector<Rect>{{-3, 1, 3, 2}, {-3, -2, 3, -1}, {-3, 10, -2, 11}}))
        << "in world units, cut by the panel, listed once for the items that share them";
    for (const DrawItem& it : list.items) {
        EXPECT_TRUE(it.clipped);
        EXPECT_EQ(it.firstClipPart, 0u);
        EXPECT_EQ(it.clipPartCount, 3u);
        EXPECT_EQ(it.clip, (Rect{-3, -2, 3, 11})) << "the bounds of the parts";
    }

    cells.SetRects({{-4, 1, 4, 2}, {4, -2, 6, -1}});  // the second lies beyond the panel's edge
    const DrawList cut = BuildDrawList(world(), *cam);
    // Shifted by 1, the second rect starts at x 5, past the panel's edge at 3, and drops out. A
    // single remaining part is carried by the clip itself, without entries in the shared array.
    EXPECT_EQ(cut.items[0].clipPartCount, 0u) << "one part left: a plain clip";
    EXPECT_EQ(cut.items[0].clip, (Rect{-3, 1, 3, 2}));
    // An empty list of rects hides everything, unlike an empty list of layers, which means each
    // layer is cut.
    cells.SetRects({});
    EXPECT_EQ(BuildDrawList(world(), *cam).items[0].clip, Rect{}) << "none: nothing shows";
}

TEST_F(DrawListTest, WorldListMapsToPixels) {
    world().screen().width = 500;
    world().screen().height = 1000;
    cam->SetOrthographicSize(5);
    auto list = BuildDrawList(world(), *cam);
    // Size 5 is half the view's height, so 1000 pixels cover 10 units at 100 pixels each. The
    // origin falls in the middle and y grows upwards.
    EXPECT_EQ(list.ToScreen({0, 0}), (Vec2{250, 500}));
    EXPECT_EQ(list.ToScreen({0, 5}), (Vec2{250, 1000}));
    // There and back: pixel (10, 20) is the world point (-2.4, -4.8), and the list must map it to
    // the same pixel, within rounding.
    Vec2 px = list.ToScreen(cam->ScreenToWorldPoint({10, 20}).xy());
    EXPECT_NEAR(px.x, 10, 1e-3);
    EXPECT_NEAR(px.y, 20, 1e-3);
}

}  // namespace
}  // namespace cf
