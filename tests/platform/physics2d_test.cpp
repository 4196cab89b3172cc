/*
 * Checks which collider a point query finds, given transforms, sprite sorting, activity and
 * screen-space canvases. Each test builds a small scene in the fixture's world and compares the
 * returned pointer with the collider it made. A miss is a null pointer.
 */
#include "platform/physics2d.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

class Physics2DTest : public WorldTest {
  protected:
    // The size is in local units, so the object's own and its parents' transforms still apply.
    // Without a parent the position is a world position.
    Collider2D& Box(const char* name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        auto& o = world().CreateObject(name, parent);
        o.SetLocalPosition(Vec3(at));
        auto& c = o.AddComponent<Collider2D>();
        c.SetBox(size);
        return c;
    }
    Collider2D* At(Vec2 p) { return Physics2D::OverlapPoint(world(), p); }
};

TEST_F(Physics2DTest, RotationAndScaleShapeTheCollider) {
    // A 2 x 0.5 box turned by 90 degrees stands upright.
    auto& bar = Box("bar", {0, 0}, {2, 0.5f});
    bar.gameObject().SetLocalRotation(90);
    // Upright, the bar reaches 1 along y but only 0.25 along x.
    EXPECT_EQ(At({0, 0.9f}), &bar);
    EXPECT_EQ(At({0.9f, 0}), nullptr);
    // A scaled parent stretches a child circle into an ellipse.
    auto& parent = world().CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({3, 1, 1});
    auto& ball = world().CreateObject("ball", &parent).AddComponent<Collider2D>();
    ball.SetCircle(0.5f);
    // The radius of 0.5 becomes 1.5 along x, so the ellipse ends at 11.5. Along y it stays 0.5,
    // which is why 0.6 misses.
    EXPECT_EQ(At({11.4f, 0}), &ball);
    EXPECT_EQ(At({10, 0.6f}), nullptr);
    // The offset is local too: scaled and turned with the object.
    ball.SetOffset({0.5f, 0});
    // The offset of 0.5 is stretched to 1.5 and moves the centre to 11.5. This point lay outside
    // the ellipse before.
    EXPECT_EQ(At({11.9f, 0}), &ball);
    parent.SetLocalScale({0, 1, 1});
    EXPECT_EQ(At({10, 0}), nullptr) << "a collapsed object has nothing to hit";
}

TEST_F(Physics2DTest, TopmostByLayerThenOrderThenCreation) {
    auto& a = Box("a", {0, 0}, {1, 1});
    auto& b = Box("b", {0, 0}, {1, 1});
    EXPECT_EQ(At({0, 0}), &b) << "without sprites the one made last wins";

    auto& sa = a.gameObject().AddComponent<SpriteRenderer>();
    sa.SetSortingLayer("Chips");
    EXPECT_EQ(At({0, 0}), &a) << "a higher layer beats the default";
    auto& sb = b.gameObject().AddComponent<SpriteRenderer>();
    sb.SetSortingLayer("Chips");
    // With the layers equal the order decides, and -1 puts b below a although b was made later.
    sb.SetSortingOrder(-1);
    EXPECT_EQ(At({0, 0}), &a);
    sb.SetSortingOrder(1);
    EXPECT_EQ(At({0, 0}), &b);
    // The list runs from the topmost collider down, so its first entry agrees with the single
    // query.
    EXPECT_EQ(Physics2D::OverlapPointAll(world(), {0, 0}), (std::vector<Collider2D*>{&b, &a}));

    // A sprite on a child decides for an object that has none of its own.
    auto& c = Box("c", {0, 0}, {1, 1});
    auto& kid = world().CreateObject("kid", &c.gameObject()).AddComponent<SpriteRenderer>();
    kid.SetSortingLayer("UI");
    EXPECT_EQ(At({0, 0}), &c);
}

TEST_F(Physics2DTest, OnlyActiveObjectsAndEnabledColliders) {
    auto& a = Box("a", {0, 0}, {1, 1});
    auto& b = Box("b", {0, 0}, {1, 1});
    // b was made last and would win if inactive objects still counted.
    b.gameObject().SetActive(false);
    EXPECT_EQ(At({0, 0}), &a);
    a.SetEnabled(false);
    EXPECT_EQ(At({0, 0}), nullptr);
    EXPECT_EQ(At({5, 5}), nullptr);
}

TEST_F(Physics2DTest, CanvasCollidersAnswerScreenPointsOnly) {
    auto& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<ScreenSpace>();
    auto& button = Box("button", {100, 50}, {80, 40}, &canvas);
    // Same place and size as the button but outside the canvas, so only the kind of query tells
    // them apart.
    auto& cell = Box("cell", {100, 50}, {80, 40});
    EXPECT_EQ(At({100, 50}), &cell);
    EXPECT_EQ(Physics2D::OverlapScreenPoint(world(), {130, 60}), &button);
    // The button spans 60 to 140 along x, so 150 is just past it.
    EXPECT_EQ(Physics2D::OverlapScreenPoint(world(), {150, 60}), nullptr);
}

}  // namespace
}  // namespace cf
