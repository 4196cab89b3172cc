#pragma once
// Clips what an object shows, its own renderers and those of its descendants, to a rect in the
// object's local space, on the sorting layers it names (every layer when it names none). The
// rect follows the object's position and scale but not its rotation: it stays axis-aligned on
// screen, which is what a board or a panel needs. The clips of nested objects intersect.
//
// A side may be left open (`kOpen`), so that a clip cuts on one edge only: what comes in from
// beyond that edge shows up as it crosses it. A clip may also be made of several rects that do
// not overlap, for a region no one rect describes (a board with holes inside it): what lies in
// any of them shows.

#include <string>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"

namespace cf {

class ClipRect : public Component {
  public:
    static constexpr float kOpen = 1e6f;

    // "size" [w, h] (1, 1), "offset" [x, y] (0, 0), "layers" [names] (every layer).
    void Configure(const Props& p) override;

    // The rect in local space; the bounds of them all when the clip has several.
    Rect rect() const;
    void SetRect(Rect r) { rects_.assign(1, r); }
    // Rects that must not overlap (what lies in two of them would be drawn twice); none lets
    // nothing show.
    void SetRects(std::vector<Rect> rects) { rects_ = std::move(rects); }
    const std::vector<Rect>& rects() const { return rects_; }
    // An unknown layer name is a GameError. An empty list clips every layer.
    void SetLayers(const std::vector<std::string>& names);
    bool Clips(int layer) const { return layers_ == 0 || (layers_ >> layer & 1u) != 0; }

    // The rects in world space (pixels for an object on an interface canvas).
    std::vector<Rect> WorldRects() const;

  private:
    std::vector<Rect> rects_ = std::vector<Rect>(1, Rect{-0.5f, -0.5f, 0.5f, 0.5f});
    unsigned layers_ = 0;  // a bit per sorting layer; 0: all
};

// The overlap of two rects; empty (zero width or height) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);
// The smallest rect holding both.
Rect Bounds(const Rect& a, const Rect& b);

}  // namespace cf
