/*
 * Works out which sorting layers a clip covers and where its rects lie in the world. Layer names
 * become a bit mask through one lookup that hands back the first unknown name, and each caller
 * turns that into its own kind of error. World rects are computed from the object's current
 * position and scale at each call, so nothing has to be refreshed when the object moves.
 */
#include "platform/clip_rect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/scene_object.h"

namespace cf {

namespace {

// An empty list gives 0, which Clips takes as every layer. An unknown name gives 0 too, so a
// caller must look at `unknown` to tell the two apart. Layers 0 and 2 give 1 | 4 = 5.
unsigned LayerMask(const std::vector<std::string>& names, const std::string** unknown) {
    unsigned mask = 0;
    for (const auto& name : names) {
        const int i = SortingLayer::IndexOf(name);
        if (i < 0) {
            *unknown = &name;
            return 0;
        }
        mask |= 1u << i;
    }
    return mask;
}

// One side of the rect along an axis of the world: an open side stays open.
void MapSide(float lo, float hi, float at, float scale, float& outLo, float& outHi) {
    float a = lo <= -ClipRect::kOpen ? -ClipRect::kOpen : at + lo * scale;
    float b = hi >= ClipRect::kOpen ? ClipRect::kOpen : at + hi * scale;
    // A negative scale mirrors the axis, so the sides swap: 1 to 3 at position 10 with scale -2
    // becomes 4 to 8. An open side changes ends with the rest.
    if (scale < 0) {
        a = hi >= ClipRect::kOpen ? -ClipRect::kOpen : at + hi * scale;
        b = lo <= -ClipRect::kOpen ? ClipRect::kOpen : at + lo * scale;
    }
    outLo = a;
    outHi = b;
}

}  // namespace

void ClipRect::Configure(const Props& p) {
    p.CheckKnown({"size", "offset", "layers"});
    const Vec3 size = p.Vector("size", {1, 1, 0});
    const Vec3 offset = p.Vector("offset", {});
    if (size.x < 0 || size.y < 0) p.Fail("size", "must not be negative");
    SetRect({offset.x - size.x / 2, offset.y - size.y / 2, offset.x + size.x / 2,
             offset.y + size.y / 2});
    // The names outlive the unknown one's pointer into them.
    const std::vector<std::string> names = p.Strings("layers");
    const std::string* unknown = nullptr;
    layers_ = LayerMask(names, &unknown);
    if (unknown) p.Fail("layers", "unknown sorting layer '" + *unknown + "'");
}

void ClipRect::SetLayers(const std::vector<std::string>& names) {
    const std::string* unknown = nullptr;
    // The mask is stored only after the check, so a throw leaves the previous layers in force.
    const unsigned mask = LayerMask(names, &unknown);
    if (unknown) throw GameError("unknown sorting layer '" + *unknown + "'");
    layers_ = mask;
}

Rect ClipRect::rect() const {
    if (rects_.empty()) return {};
    // Starting from the first rect matters: a default Rect would pull the point (0, 0) into the
    // bounds.
    Rect r = rects_.front();
    for (const Rect& each : rects_)
        r = Bounds(r, each);
    return r;
}

std::vector<Rect> ClipRect::WorldRects() const {
    const SceneObject& o = gameObject();
    const Vec3 at = o.position();
    const Vec3 scale = o.lossyScale();
    std::vector<Rect> out(rects_.size());
    for (size_t i = 0; i < rects_.size(); ++i) {
        MapSide(rects_[i].xMin, rects_[i].xMax, at.x, scale.x, out[i].xMin, out[i].xMax);
        MapSide(rects_[i].yMin, rects_[i].yMax, at.y, scale.y, out[i].yMin, out[i].yMax);
    }
    return out;
}

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
           std::min(a.yMax, b.yMax)};
    // Rects that do not meet come out reversed: 0 to 1 with 3 to 5 gives 3 to 1. Raising the upper
    // side to the lower one makes that 3 to 3, so width is never negative.
    r.xMax = std::max(r.xMax, r.xMin);
    r.yMax = std::max(r.yMax, r.yMin);
    return r;
}

Rect Bounds(const Rect& a, const Rect& b) {
    return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
            std::max(a.yMax, b.yMax)};
}

}  // namespace cf
