// Every campaign board fits between the Field page's panels at every supported window size, in
// portrait and landscape, and the frame drawn around a board stays within the margin the camera
// leaves for it.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "page_layout.h"
#include "platform/camera.h"
#include "session/session_assistant.h"
#include "ui/game_camera.h"
#include "ui/screen_area.h"

namespace cf {
namespace {

using test::ScreenSize;

// The board with its frame in pixels, where the camera shows it now.
Rect BoardSeenBy(const Camera& cam, int w, int h, float cell) {
    const Rect view = cam.visibleRect();
    const float ppu = cam.pixelsPerUnit();
    const float hw = w * cell / 2 + GameCamera::kFrameMargin;
    const float hh = h * cell / 2 + GameCamera::kFrameMargin;
    return {(-hw - view.xMin) * ppu, (-hh - view.yMin) * ppu, (hw - view.xMin) * ppu,
            (hh - view.yMin) * ppu};
}

// The board in pixels as the camera shows it once glided in.
Rect BoardOnScreen(GameCamera& gc, int w, int h, float cell) {
    gc.playing = true;
    gc.OnScreenResize();
    return BoardSeenBy(*gc.cam, w, h, cell);
}

class BoardFitTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(BoardFitTest, EveryCampaignBoardLiesBetweenThePanels) {
    const ScreenSize size = GetParam();
    test::GameScene scene(size);
    World& world = scene.world();
    scene.Show("Field", 12);
    // Every panel the Field page shows (the score panel, the booster bar, ...).
    std::vector<test::LaidOutItem> items;
    for (const auto& page : UIAssistant::main()->pages)
        if (page.name == "Field")
            for (const auto& panel : page.panels)
                if (panel)
                    for (const auto& it : scene.Items(panel->gameObject().name()))
                        items.push_back(it);
    ASSERT_FALSE(items.empty());
    const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    const auto area = BoardArea::Of(world);
    ASSERT_TRUE(area);
    for (const auto& it : items)
        EXPECT_FALSE(test::Overlap(it.rect, *area))
            << it.object->name() << " " << test::Describe(it.rect)
            << " reaches into the board area " << test::Describe(*area);

    GameCamera& gc = *GameCamera::main();
    const float cell = FieldAssistant::main()->slotoffset;
    ASSERT_GT(Level::all().size(), 60u);
    for (const auto& [number, level] : Level::all()) {
        GameCamera::fieldSize() = [w = level->width, h = level->height, cell] {
            return GameCamera::FieldSize{w, h, cell};
        };
        const Rect board = BoardOnScreen(gc, level->width, level->height, cell);
        EXPECT_TRUE(test::Inside(board, *area))
            << "level " << number << " (" << level->width << "x" << level->height << "): board "
            << test::Describe(board) << ", area " << test::Describe(*area);
        EXPECT_TRUE(test::Inside(board, screen)) << "level " << number;
        // Not needlessly small either: one side of the area is nearly filled, or the board has
        // its designed size.
        const float fill = std::max(board.width() / area->width(), board.height() / area->height());
        EXPECT_GT(fill, 0.5f) << "level " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardFitTest,
                         ::testing::Values(ScreenSize{480, 800}, ScreenSize{540, 960},
                                           ScreenSize{1080, 1920}, ScreenSize{768, 1024},
                                           ScreenSize{800, 480}, ScreenSize{960, 540},
                                           ScreenSize{1920, 1080}, ScreenSize{1024, 768}),
                         [](const auto& info) { return test::SizeName(info.param); });

// The frame, the walls and the sugar exits of a built board stay within the camera's margin
// around its slots.
TEST(BoardFrameTest, TheDrawnBoardStaysWithinTheFrameMargin) {
    test::GameScene scene({540, 960});
    World& world = scene.world();
    Level::LoadLevel(7);
    FieldAssistant::main()->StartLevel();
    ASSERT_TRUE(world.RunUntil(
        [] {
            auto* s = SessionAssistant::main();
            return s && s->isPlaying() && !GameCamera::main()->gliding();
        },
        60));
    world.RunFrames(120);
    const auto* level = LevelProfile::main().get();
    const float cell = FieldAssistant::main()->slotoffset;
    // Where a real start glides the camera: the board area is laid out after the camera wakes.
    const auto area = BoardArea::Of(world);
    ASSERT_TRUE(area);
    const Rect seen = BoardSeenBy(*GameCamera::main()->cam, level->width, level->height, cell);
    EXPECT_TRUE(test::Inside(seen, *area))
        << "board " << test::Describe(seen) << ", area " << test::Describe(*area);
    const float hw = level->width * cell / 2 + GameCamera::kFrameMargin;
    const float hh = level->height * cell / 2 + GameCamera::kFrameMargin;
    const DrawList list = BuildDrawList(world, *GameCamera::main()->cam);
    int board = 0;
    for (const DrawItem& it : list.items) {
        if (!it.source || !test::Under(&it.source->gameObject(), *Slot::folder())) continue;
        if (it.kind != DrawKind::Sprite) continue;
        ++board;
        // Half extents of the turned box (walls of top and bottom edges stand turned).
        const float sx = std::fabs(it.size.x * it.scale.x) / 2;
        const float sy = std::fabs(it.size.y * it.scale.y) / 2;
        const float c = std::fabs(std::cos(it.rotation * kDeg2Rad));
        const float s = std::fabs(std::sin(it.rotation * kDeg2Rad));
        const float x = std::fabs(it.position.x) + c * sx + s * sy;
        const float y = std::fabs(it.position.y) + s * sx + c * sy;
        EXPECT_LE(x, hw + 1e-3f) << it.source->gameObject().name();
        EXPECT_LE(y, hh + 1e-3f) << it.source->gameObject().name();
    }
    EXPECT_GT(board, 60);
}

}  // namespace
}  // namespace cf
