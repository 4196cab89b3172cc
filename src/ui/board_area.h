#pragma once
// The part of the screen the board may fill while a level is in play: the screen less the room
// the Field page's panels take (the score panel, the buttons, the booster bar), given as margins
// from the canvas edges in canvas units, one set per orientation (a square screen is portrait).
// The board camera fits the board and its frame into this rect.

#include <optional>

#include "platform/camera.h"
#include "platform/component.h"

namespace cf {

class World;

class BoardArea : public Component {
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
    // That of the first board area in the world, active or not; none when there is none or the
    // screen has no size yet.
    static std::optional<Rect> Of(World& world);
};

}  // namespace cf
