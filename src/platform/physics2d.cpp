/*
 * Finds the colliders under a point and orders them topmost first. The Physics2D functions all
 * lead to Overlap, which takes the world's colliders, keeps those on canvases or those off them,
 * asks each whether it holds the point, and sorts the hits. A single-hit query is the front of the
 * full list. The shapes are kept in local space, so the point is brought to the collider rather
 * than the collider to the point.
 */
#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

void Collider2D::Configure(const Props& p) {
    p.CheckKnown({"kind", "radius", "size", "offset"});
    // With no kind given, a radius alone implies a circle; anything else is a box.
    std::string kind = p.String("kind", p.Has("radius") ? "circle" : "box");
    if (kind == "circle")
        kind_ = Kind::Circle;
    else if (kind == "box")
        kind_ = Kind::Box;
    else
        p.Fail("kind", "expected circle or box");
    radius_ = p.Float("radius", radius_);
    if (radius_ < 0) p.Fail("radius", "must not be negative");
    size_ = p.Vector("size", Vec3(size_)).xy();
    if (size_.x < 0 || size_.y < 0) p.Fail("size", "must not be negative");
    offset_ = p.Vector("offset", Vec3(offset_)).xy();
}

// The cast is unchecked: the argument must be a Collider2D.
void Collider2D::ConfigureLike(const Component& configured) {
    const auto& o = static_cast<const Collider2D&>(configured);
    kind_ = o.kind_;
    radius_ = o.radius_;
    size_ = o.size_;
    offset_ = o.offset_;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // In local space the shape is plain; a zero scale leaves nothing to hit.
    Vec3 s = gameObject().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    // The point borrows the object's own z, so depth adds nothing to the local x and y. The offset
    // is subtracted in local space and therefore turns and scales with the object.
    Vec2 q = gameObject().InverseTransformPoint(Vec3(worldPoint, gameObject().position().z)).xy() -
             offset_;
    // Keeps points on the edge inside despite rounding: a box 1 wide accepts a local x up to
    // 0.50001. For a circle it is added to the squared radius.
    constexpr float kEps = 1e-5f;
    if (kind_ == Kind::Circle) return q.sqrMagnitude() <= radius_ * radius_ + kEps;
    return std::fabs(q.x) <= size_.x * 0.5f + kEps && std::fabs(q.y) <= size_.y * 0.5f + kEps;
}

namespace {

struct Hit {
    Collider2D* collider;
    int canvasOrder;
    int layer;
    int order;
    unsigned long long created;
    auto key() const { return std::make_tuple(canvasOrder, layer, order, created); }
};

// The sprite that decides how high an object sits: its own, else its descendants' topmost.
void SortKey(const SceneObject& o, int& layer, int& order) {
    layer = SortingLayer::kDefault;
    order = 0;
    // The object's own sprite settles it, even when a descendant is drawn higher.
    if (auto* own = o.GetComponent<SpriteRenderer>()) {
        layer = own->sortingLayer();
        order = own->sortingOrder();
        return;
    }
    bool any = false;
    for (auto* r : o.GetComponentsInChildren<SpriteRenderer>()) {
        // Pairs compare layer first, so layer 2 order 0 beats layer 1 order 9. `any` lets the
        // first sprite replace the defaults even when it lies below them.
        if (!any ||
            std::make_pair(r->sortingLayer(), r->sortingOrder()) > std::make_pair(layer, order)) {
            layer = r->sortingLayer();
            order = r->sortingOrder();
            any = true;
        }
    }
}

std::vector<Collider2D*> Overlap(World& world, Vec2 point, bool screen) {
    std::vector<Hit> hits;
    for (Collider2D* c : world.FindAll<Collider2D>()) {
        if (!c->enabled()) continue;
        ScreenSpace* canvas = ScreenSpace::CanvasOf(c->gameObject());
        // World and pixel points must not mix, so a collider on a canvas answers only screen
        // queries and one without a canvas only world queries.
        if ((canvas != nullptr) != screen) continue;
        if (canvas && !canvas->enabled()) continue;
        if (!c->OverlapPoint(point)) continue;
        // Outside canvases the canvas order is 0 for every hit, which leaves the decision to
        // layer, order and age.
        Hit h{c, canvas ? canvas->sortingOrder() : 0, 0, 0, c->gameObject().creationIndex()};
        SortKey(c->gameObject(), h.layer, h.order);
        hits.push_back(h);
    }
    // Sorted from the highest key down. Colliders on one object share a key, and the stable sort
    // keeps them in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.key() > b.key(); });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.collider);
    return out;
}

}  // namespace

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 worldPoint) {
    return Overlap(world, worldPoint, false);
}

Collider2D* OverlapPoint(World& world, Vec2 worldPoint) {
    auto all = OverlapPointAll(world, worldPoint);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> OverlapScreenPointAll(World& world, Vec2 pixel) {
    return Overlap(world, pixel, true);
}

Collider2D* OverlapScreenPoint(World& world, Vec2 pixel) {
    auto all = OverlapScreenPointAll(world, pixel);
    return all.empty() ? nullptr : all.front();
}

}  // namespace Physics2D

}  // namespace cf
