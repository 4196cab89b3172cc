#pragma once
// An orthographic camera looking down the view axis from its object's position. Its size is the
// half-height of the view in world units; the width follows the screen's aspect. Screen points
// are pixels with (0, 0) at the bottom-left corner and y up, as the input reports them. Cameras
// do not rotate.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class Props;
class World;

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    bool operator==(const Rect&) const = default;
};

class Camera : public Component {
  public:
    void Configure(const Props& p) override;

    float orthographicSize() const { return size_; }
    void SetOrthographicSize(float s) { size_ = s; }
    // Width over height of the world's screen.
    float aspect() const;
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    Color background() const { return background_; }
    void SetBackground(Color c) { background_ = c; }
    bool clear() const { return clear_; }
    void SetClear(bool c) { clear_ = c; }
    // Sorting layers this camera draws, by index; empty draws every layer.
    const std::vector<int>& cullingLayers() const { return culling_; }
    void SetCullingLayers(const std::vector<std::string>& names);  // GameError for a bad name
    bool Draws(int layer) const;

    Vec2 WorldToScreenPoint(Vec3 world) const;
    // The point on the camera's plane: x and y in the world, z the camera's own.
    Vec3 ScreenToWorldPoint(Vec2 pixel) const;
    // Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
    Vec3 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec3 world) const;
    // The part of the world plane the camera shows.
    Rect visibleRect() const;
    // Pixels per world unit.
    float pixelsPerUnit() const;

    // Where the drawn view stands off the camera's place, for looks such as a shake. Only
    // drawing reads it: the point mappings above ignore it, so input lands as without it.
    Vec2 viewOffset() const { return viewOffset_; }
    void SetViewOffset(Vec2 o) { viewOffset_ = o; }
    // The part of the world plane drawn: the visible rect moved by the view offset.
    Rect drawnRect() const;

    // Cameras that draw, in drawing order: by depth, then creation.
    static std::vector<Camera*> AllInDrawOrder(World& world);
    // The camera tagged "MainCamera", else the first one drawn; null when there is none.
    static Camera* Main(World& world);

  private:
    float size_ = 5;
    float depth_ = 0;
    Color background_{0.1f, 0.1f, 0.15f, 1};
    bool clear_ = true;
    std::vector<int> culling_;
    Vec2 viewOffset_{};
};

}  // namespace cf
