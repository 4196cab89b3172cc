/*
 * Holds the settings of an orthographic camera and converts points between world, viewport and
 * screen. The conversions build on visibleRect, which is centred on the object, reaches `size` up
 * and down and takes its width from the screen's aspect. Viewport points are fractions of that
 * rect, and screen points are those fractions times the pixel size. The view offset shifts
 * drawnRect alone, so the conversions ignore it.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

void Camera::Configure(const Props& p) {
    p.CheckKnown({"size", "depth", "background", "clear", "cullingLayers"});
    // The current value serves as the default, so a missing entry changes nothing. Culling layers
    // differ: they are cleared first, and an empty list draws every layer.
    size_ = p.Float("size", size_);
    if (size_ <= 0) p.Fail("size", "must be above 0");
    depth_ = p.Float("depth", depth_);
    background_ = p.Colour("background", background_);
    clear_ = p.Bool("clear", clear_);
    culling_.clear();
    for (const auto& name : p.Strings("cullingLayers")) {
        int i = SortingLayer::IndexOf(name);
        if (i < 0) p.Fail("cullingLayers", "unknown sorting layer '" + name + "'");
        culling_.push_back(i);
    }
}

void Camera::SetCullingLayers(const std::vector<std::string>& names) {
    // Filled aside and moved in at the end, so an unknown name throws with the old layers still in
    // place.
    std::vector<int> layers;
    for (const auto& name : names) {
        int i = SortingLayer::IndexOf(name);
        if (i < 0) throw GameError("unknown sorting layer '" + name + "'");
        layers.push_back(i);
    }
    culling_ = std::move(layers);
}

bool Camera::Draws(int layer) const {
    return culling_.empty() || std::find(culling_.begin(), culling_.end(), layer) != culling_.end();
}

float Camera::aspect() const {
    const Screen& s = world().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

float Camera::pixelsPerUnit() const {
    // The view is twice `size` high: 1080 pixels at size 5 make 108 per unit.
    return static_cast<float>(world().screen().height) / (2 * size_);
}

Rect Camera::visibleRect() const {
    Vec2 c = gameObject().position().xy();
    float hh = size_, hw = size_ * aspect();
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

Rect Camera::drawnRect() const {
    Rect r = visibleRect();
    return {r.xMin + viewOffset_.x, r.yMin + viewOffset_.y, r.xMax + viewOffset_.x,
            r.yMax + viewOffset_.y};
}

Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
    Rect r = visibleRect();
    return {(world.x - r.xMin) / r.width(), (world.y - r.yMin) / r.height()};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 v) const {
    Rect r = visibleRect();
    return {r.xMin + v.x * r.width(), r.yMin + v.y * r.height(), gameObject().position().z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& s = this->world().screen();
    Vec2 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height)};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixel) const {
    const Screen& s = world().screen();
    // Avoids a division by zero while the screen has no size.
    if (s.width <= 0 || s.height <= 0) return gameObject().position();
    return ViewportToWorldPoint(
        {pixel.x / static_cast<float>(s.width), pixel.y / static_cast<float>(s.height)});
}

std::vector<Camera*> Camera::AllInDrawOrder(World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.FindAll<Camera>())
        if (c->enabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order FindAll gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* Camera::Main(World& world) {
    auto all = AllInDrawOrder(world);
    // The first tagged camera in draw order wins; without one, the camera drawn first is used.
    for (Camera* c : all)
        if (c->gameObject().tag == "MainCamera") return c;
    return all.empty() ? nullptr : all.front();
}

}  // namespace cf
