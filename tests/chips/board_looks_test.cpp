// The board as it is drawn: the chips show only inside the board's frame and never over its
// holes (new ones come in from behind its edge, a blast does not throw them over it), chips on
// their way out draw under the chips that fall into their cells, and every blocker shows what it is
// at each layer count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/block_interface.h"
#include "chips/chip.h"
#include "chips/jelly.h"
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
    // A cell's rect out to its edge walls around `middle`, `inset` inside them.
    static Rect CellRect(Vec3 middle, float inset = 0) {
        return {middle.x - kEdge + inset, middle.y - kEdge + inset, middle.x + kEdge - inset,
                middle.y + kEdge - inset};
    }
    // Sets the chips of `cells` off one after another, looking at each of `frames` frames after
    // each one.
    template <class Look>
    void FireInTurn(std::initializer_list<std::pair<int, int>> cells, int frames, Look look) {
        for (auto [x, y] : cells) {
            Fire(x, y);
            for (int f = 0; f < frames; ++f) {
                Frames(1);
                look();
                if (HasFatalFailure()) return;
            }
        }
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
    FireInTurn({{1, 5}, {0, 3}, {5, 5}, {6, 3}, {3, 3}, {1, 1}, {5, 1}}, 180, look);
    if (HasFatalFailure()) return;
    EXPECT_GT(thrown, 0) << "the blasts threw chips far enough to need the clip";
}

TEST_F(BoardLooksTest, ABlastBesideAHoleInsideTheBoardShowsNoChipOverTheHole) {
    ASSERT_TRUE(PlayBoard({"???????", "???????", "??a?a??", "???##??", "??a?a??", "???????"}));
    // The holes' cells, inside the walls of the cells around them.
    const Vec3 left = SlotAt(2, 2)->gameObject().position();
    const Vec3 pitch{SlotAt(3, 3)->gameObject().position().x - left.x, 0, 0};
    const std::vector<Rect> holes = {CellRect(left + pitch, 0.01f),
                                     CellRect(left + pitch + pitch, 0.01f)};
    auto meets = [](const Rect& a, const Rect& b) {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    };
    const SceneObject& board = *Slot::folder().get();
    int overHole = 0;  // frames in which a pushed chip reached over a hole
    auto look = [&] {
        const DrawList list = BuildDrawList(world(), *camera);
        for (const DrawItem& it : list.items) {
            if ((it.layer != SortingLayer::IndexOf("Chips") &&
                 it.layer != SortingLayer::IndexOf("Blockers")) ||
                !Under(it.source->gameObject(), board))
                continue;
            ASSERT_TRUE(it.clipped) << it.source->gameObject().name();
            ASSERT_GT(it.clipPartCount, 1u) << "the board's cells take several rects";
            const auto first = list.clipParts.begin() + static_cast<long>(it.firstClipPart);
            const std::vector<Rect> parts(first, first + static_cast<long>(it.clipPartCount));
            for (const Rect& part : parts)
                for (const Rect& hole : holes)
                    ASSERT_FALSE(meets(part, hole)) << "a part of the clip lies over a hole";
            // Every cell shows whole, within one part.
            for (const Slot* s : Slot::all().Slots())
                ASSERT_TRUE(std::any_of(parts.begin(), parts.end(),
                                        [&](const Rect& part) {
                                            return Inside(
                                                CellRect(s->gameObject().position(), 0.005f), part);
                                        }))
                    << "cell " << s->x << "," << s->y;
            const Chip* chip = it.source->GetComponent<Chip>();
            const bool pushed = chip && (chip->impulse.x != 0 || chip->impulse.y != 0);
            if (pushed && std::any_of(holes.begin(), holes.end(),
                                      [&](const Rect& hole) { return meets(Bounds(it), hole); }))
                ++overHole;
        }
    };
    FireInTurn({{2, 3}, {4, 1}, {4, 3}, {2, 1}}, 120, look);
    if (HasFatalFailure()) return;
    EXPECT_GT(overHole, 0) << "the blasts threw chips far enough over the holes to need the clip";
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

// What a drawing is made of, wherever it stands and however it is turned: each item's kind,
// shape, glyph, colours and size.
std::string Signature(const std::vector<DrawItem>& items) {
    std::vector<std::string> parts;
    auto k = [](float v) { return std::to_string(std::lround(v * 1000)); };
    auto colour = [&](Color c) { return k(c.r) + "," + k(c.g) + "," + k(c.b) + "," + k(c.a); };
    for (const DrawItem& it : items)
        parts.push_back(std::to_string(static_cast<int>(it.kind)) + " " + ShapeName(it.shape) +
                        " " + GlyphName(it.glyph) + " " + colour(it.color) + " " +
                        colour(it.glyphColor) + " " + (it.hasOutline ? colour(it.outline) : "") +
                        " " + k(it.size.x) + "x" + k(it.size.y));
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (const std::string& p : parts)
        out += p + "; ";
    return out;
}

TEST_F(BoardLooksTest, EveryBlockerShowsWhatItIsAndItsLayersLeftWithoutText) {
    BoardLayout layout;
    layout.chips = {"???????", "?????S?"};
    layout.blocks = {"1233WB.", "......."};
    layout.jelly = {".......", "122...."};
    layout.generators = false;
    ASSERT_TRUE(Quiet(layout));
    Frames(2);  // jelly shows its layers from its first frame on
    auto looks = [&](int x, int y, bool jelly) {
        Slot* s = SlotAt(x, y);
        SceneObject* o = jelly      ? (s->jelly ? &s->jelly->gameObject() : nullptr)
                         : s->block ? &s->block->gameObject()
                                    : (s->GetChip() ? &s->GetChip()->gameObject() : nullptr);
        if (!o) {
            ADD_FAILURE() << "nothing on " << x << "," << y;
            return std::string();
        }
        std::vector<DrawItem> items = ItemsOf(*o);
        // A chip held under a branch is the chip's drawing, not the branch's.
        if (!jelly && s->block && s->GetChip())
            std::erase_if(items, [&](const DrawItem& it) {
                return Under(it.source->gameObject(), s->GetChip()->gameObject());
            });
        for (const DrawItem& it : items)
            EXPECT_NE(it.kind, DrawKind::Text) << o->name() << " prints " << it.text;
        return Signature(items);
    };
    const std::map<std::string, std::string> drawn = {
        {"block of 1", looks(0, 1, false)}, {"block of 2", looks(1, 1, false)},
        {"block of 3", looks(2, 1, false)}, {"weed", looks(4, 1, false)},
        {"branch", looks(5, 1, false)},     {"stone", looks(5, 0, false)},
        {"jelly of 1", looks(0, 0, true)},  {"jelly of 2", looks(1, 0, true)},
    };
    for (auto a = drawn.begin(); a != drawn.end(); ++a)
        for (auto b = std::next(a); b != drawn.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " look alike";

    // A layer knocked off leaves what a fresh blocker with that many layers shows.
    field().BlockCrush(3, 1, false, true);
    field().JellyCrush(2, 0);
    Frames(30);  // the hit's squash is over
    EXPECT_EQ(looks(3, 1, false), drawn.at("block of 2"));
    EXPECT_EQ(looks(2, 0, true), drawn.at("jelly of 1"));
}

}  // namespace
}  // namespace cf
