// The board as it is drawn: the chips show only inside the board's frame (new ones come in from
// behind its edge, a blast does not throw them over it), chips on their way out draw under the
// chips that fall into their cells, and every blocker shows what it is at each layer count.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/slot.h"
#include "chips/chip.h"
#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/world.h"
#include "powerup_fixture.h"

namespace cf {
namespace {

using test::BoardLayout;

// Where a cell's edge walls stand, from its centre.
constexpr float kEdge = 0.353f;
constexpr float kEps = 1e-3f;

bool Under(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* s = &o; s; s = s->parent())
        if (s == &root) return true;
    return false;
}

// The rect an item would cover without a clip (rotation aside).
Rect Bounds(const DrawItem& it) {
    const float w = std::fabs(it.size.x * it.scale.x) / 2,
                h = std::fabs(it.size.y * it.scale.y) / 2;
    return {it.position.x - w, it.position.y - h, it.position.x + w, it.position.y + h};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin >= outer.xMin - kEps && inner.yMin >= outer.yMin - kEps &&
           inner.xMax <= outer.xMax + kEps && inner.yMax <= outer.yMax + kEps;
}

class BoardLooksTest : public test::PowerupTest {
  protected:
    BoardLooksTest() {
        auto& o = world().CreateObject("Camera");
        o.SetPosition({0, 0, -10});
        camera = &o.AddComponent<Camera>();
        camera->SetOrthographicSize(6);
    }
    // The board's frame: its cells out to the line of their edge walls.
    static Rect Frame() {
        Rect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Slot* s : Slot::all().Slots()) {
            const Vec3 p = s->gameObject().position();
            r = {std::min(r.xMin, p.x - kEdge), std::min(r.yMin, p.y - kEdge),
                 std::max(r.xMax, p.x + kEdge), std::max(r.yMax, p.y + kEdge)};
        }
        return r;
    }
    // What the camera draws of `o` and its children, back to front.
    std::vector<DrawItem> ItemsOf(const SceneObject& o) {
        std::vector<DrawItem> out;
        for (DrawItem& it : BuildDrawList(world(), *camera).items)
            if (Under(it.source->gameObject(), o)) out.push_back(std::move(it));
        return out;
    }
    Camera* camera = nullptr;
};

TEST_F(BoardLooksTest, ANewChipShowsOnlyOnceItCrossesTheEdgeItComesInBy) {
    // Column 0 has a hole on top and its generator one cell lower; column 1 generates on the
    // board's top row.
    BoardLayout layout{.chips = {"#RG", "GBR", "RGB"}, .edit = [](LevelProfile& l) {
                           test::EndlessLevel(l);
                           l.SetGenerator(0, 1, true);
                       }};
    ASSERT_TRUE(Play(layout));
    const Rect frame = Frame();
    for (auto [x, y] : {std::pair{0, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE("generator at " + std::to_string(x) + "," + std::to_string(y));
        Ref<Chip> old = ChipAt(x, y);
        Fire(x, y);
        Slot* slot = SlotAt(x, y);
        ASSERT_TRUE(RunUntil(
            [&] {
                const Chip* c = slot->GetChip();
                return c && c != old.get();
            },
            3));
        const std::vector<DrawItem> items = ItemsOf(slot->GetChip()->gameObject());
        ASSERT_FALSE(items.empty());
        const float edge = slot->gameObject().position().y + kEdge;
        for (const DrawItem& it : items) {
            ASSERT_TRUE(it.clipped);
            EXPECT_NEAR(it.clip.yMax, edge, kEps) << "cut where it comes in";
            EXPECT_TRUE(Inside(it.clip, frame));
            EXPECT_GT(Bounds(it).yMax, edge + 0.1f) << "it is made beyond that edge";
        }
    }
}

TEST_F(BoardLooksTest, ABlastsKnockBackNeverShowsAChipOutsideTheFrame) {
    ASSERT_TRUE(PlayBoard(
        {"???????", "?a???a?", "???????", "a??x??a", "???????", "?a???l?", "???????"}, true));
    const Rect frame = Frame();
    const SceneObject& board = *Slot::folder().get();
    int thrown = 0;  // frames in which a pushed chip reached past the frame
    auto look = [&] {
        for (const DrawItem& it : BuildDrawList(world(), *camera).items) {
            if (it.layer != SortingLayer::IndexOf("Chips") ||
                !Under(it.source->gameObject(), board))
                continue;
            ASSERT_TRUE(it.clipped) << it.source->gameObject().name();
            ASSERT_TRUE(Inside(it.clip, frame)) << it.source->gameObject().name();
            const Chip* chip = it.source->GetComponent<Chip>();
            const bool pushed = chip && (chip->impulse.x != 0 || chip->impulse.y != 0);
            if (pushed && !Inside(Bounds(it), frame)) ++thrown;
        }
    };
    for (auto [x, y] : {std::pair{1, 5}, std::pair{0, 3}, std::pair{5, 5}, std::pair{6, 3},
                        std::pair{3, 3}, std::pair{1, 1}, std::pair{5, 1}}) {
        Fire(x, y);
        for (int f = 0; f < 180; ++f) {
            Frames(1);
            look();
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(thrown, 0) << "the blasts threw chips far enough to need the clip";
}

TEST_F(BoardLooksTest, AChipOnItsWayOutDrawsUnderTheChipFallingIntoItsCell) {
    ASSERT_TRUE(Quiet({"R", "G", "B"}));
    // Made last, the bottom chip would draw over everything of its layer by creation order.
    Ref<Chip> dying = Put(0, 0, 'B');
    Ref<Chip> falling = ChipAt(0, 1);
    Fire(0, 0);
    ASSERT_TRUE(RunUntil([&] { return falling->slot() == SlotAt(0, 0) && falling->move; }, 2));
    ASSERT_TRUE(dying);
    const std::vector<DrawItem> items = BuildDrawList(world(), *camera).items;
    auto at = [&](const Chip* c) {
        return std::find_if(items.begin(), items.end(), [&](const DrawItem& it) {
            return it.source == c->GetComponent<Renderer>();
        });
    };
    ASSERT_NE(at(dying.get()), items.end());
    ASSERT_NE(at(falling.get()), items.end());
    EXPECT_LT(at(dying.get()), at(falling.get()));
}

}  // namespace
}  // namespace cf
