#pragma once
// Point hit tests against 2D colliders: which board cell or map button lies under a press.
// Colliders are circles or boxes in their object's local space, so the object's position,
// rotation and scale (through its parents) move and shape them.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class Props;
class World;

class Collider2D final : public Component {
  public:
    enum class Kind { Circle, Box };

    void Configure(const Props& p) override;
    // Every chip and cell has one: instances of a template take the settings read once.
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;

    Kind kind() const { return kind_; }
    void SetCircle(float radius) {
        kind_ = Kind::Circle;
        radius_ = radius;
    }
    void SetBox(Vec2 size) {
        kind_ = Kind::Box;
        size_ = size;
    }
    float radius() const { return radius_; }
    Vec2 size() const { return size_; }
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o) { offset_ = o; }

    // Whether a world point lies inside (edges included).
    bool OverlapPoint(Vec2 worldPoint) const;

  private:
    Kind kind_ = Kind::Box;
    float radius_ = 0.5f;
    Vec2 size_{1, 1};
    Vec2 offset_{};
};

namespace Physics2D {
// The topmost collider under a world point, among enabled colliders of active objects outside
// interface canvases: the highest sorting layer, then order, of the object's sprite (its own,
// else the topmost among its descendants; the default layer when it has none), then the object
// made last. Null when nothing is hit.
Collider2D* OverlapPoint(World& world, Vec2 worldPoint);
// Every collider under the point, topmost first.
std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 worldPoint);
// The same for interface canvases (ScreenSpace), with a point in screen pixels; the canvas
// drawn last comes first.
Collider2D* OverlapScreenPoint(World& world, Vec2 pixel);
std::vector<Collider2D*> OverlapScreenPointAll(World& world, Vec2 pixel);
}  // namespace Physics2D

}  // namespace cf
