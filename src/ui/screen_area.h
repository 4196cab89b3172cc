#pragma once
// Regions of the screen a page's panels leave free, given as margins from the canvas edges in
// canvas units, one set per orientation (a square screen is portrait):
// - BoardArea, on the Field page: the board with its frame stays inside it, between the score
//   panel, the buttons and the booster bar;
// - MapArea, on the map's panel: the level map keeps the current level inside it, clear of the
//   top bar and the bottom buttons (portrait) or the side bar (landscape), and its bottom end
//   stops at its lower edge.

#include <optional>

#include "platform/camera.h"
#include "platform/component.h"

namespace cf {

class World;

class ScreenArea : public Component {
  public:
    struct Margins {
        float left = 10, right = 10, top = 10, bottom = 10;
    };
    Margins portrait;
    Margins landscape;

    // Reads {"portrait": {"left", "right", "top", "bottom"}, "landscape": {...}}.
    void Configure(const Props& p) override;

    // The rect in screen pixels (bottom-left origin, y up) on the current screen.
    Rect ScreenRect() const;
    // The same rect in the units of the elements of the area's panel, which stands centred
    // on its canvas: for looks that stand over it (the goal banner, the callouts).
    Rect PanelRect() const;

  protected:
    // That of `area`; none without one or while the screen has no size yet.
    static std::optional<Rect> RectOf(const ScreenArea* area, World& world);
};

class BoardArea : public ScreenArea {
  public:
    // That of the first board area in the world, active or not.
    static std::optional<Rect> Of(World& world);
};

class MapArea : public ScreenArea {
  public:
    // That of the first map area in the world, active or not.
    static std::optional<Rect> Of(World& world);
};

}  // namespace cf
