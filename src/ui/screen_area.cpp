/*
 * Works out the part of the screen that panels leave free, from margins read out of the data.
 * ScreenRect picks the margins by the screen's present orientation and scales them to pixels;
 * PanelRect converts that result to canvas units around the centre, and the Of functions look up
 * an area in the world and return its ScreenRect.
 */
#include "ui/screen_area.h"

#include <algorithm>

#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "ui/masks.h"

namespace cf {

namespace {
// `m` comes in with the present margins, so an absent key keeps its value; 0 is allowed.
ScreenArea::Margins ReadMargins(const Props& p, ScreenArea::Margins m) {
    p.CheckKnown({"left", "right", "top", "bottom"});
    m.left = p.Float("left", m.left);
    m.right = p.Float("right", m.right);
    m.top = p.Float("top", m.top);
    m.bottom = p.Float("bottom", m.bottom);
    for (float v : {m.left, m.right, m.top, m.bottom})
        if (v < 0) p.Fail("left", "margins must not be negative");
    return m;
}
}  // namespace

void ScreenArea::Configure(const Props& p) {
    p.CheckKnown({"portrait", "landscape"});
    if (p.Has("portrait")) portrait = ReadMargins(p.Child("portrait"), portrait);
    if (p.Has("landscape")) landscape = ReadMargins(p.Child("landscape"), landscape);
}

Rect ScreenArea::ScreenRect() const {
    const Screen& s = world().screen();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const ScreenSpace* canvas = ScreenSpace::CanvasOf(gameObject());
    const float pixelsPerUnit = canvas ? canvas->PixelsPerUnit() : 1.0f;
    const bool isPortrait = ScreenOrientationMask::Matches(
        s.width, s.height, ScreenOrientationMask::ScreenOrientation::Portrait);
    const Margins& m = isPortrait ? portrait : landscape;
    // At 2 pixels per unit on a 1080 × 1920 screen, margins of 10 give x from 20 to 1060 and y
    // from 20 to 1900.
    Rect r{m.left * pixelsPerUnit, m.bottom * pixelsPerUnit, w - m.right * pixelsPerUnit,
           h - m.top * pixelsPerUnit};
    // Margins wider than a tiny screen leave at least its middle.
    if (r.xMin >= r.xMax) r.xMin = r.xMax = w / 2;
    // At 1 pixel per unit, margins of 60 on a screen 100 high would run from 60 to 40; both become
    // 50, an empty rect but not an inverted one.
    if (r.yMin >= r.yMax) r.yMin = r.yMax = h / 2;
    return r;
}

Rect ScreenArea::PanelRect() const {
    const Screen& s = world().screen();
    const Rect px = ScreenRect();
    const ScreenSpace* canvas = ScreenSpace::CanvasOf(gameObject());
    const float unitsPerPixel = canvas ? 1 / canvas->PixelsPerUnit() : 1.0f;
    const float cx = static_cast<float>(s.width) / 2, cy = static_cast<float>(s.height) / 2;
    // The centre is taken off in pixels, before scaling: 20 to 1060 on a width of 1080 at 2 pixels
    // per unit becomes -260 to 260.
    return {(px.xMin - cx) * unitsPerPixel, (px.yMin - cy) * unitsPerPixel,
            (px.xMax - cx) * unitsPerPixel, (px.yMax - cy) * unitsPerPixel};
}

std::optional<Rect> ScreenArea::RectOf(const ScreenArea* area, World& world) {
    const Screen& s = world.screen();
    // A screen without a size would otherwise give a rect collapsed to a point or line, which a
    // caller could take for a real one.
    if (!area || s.width <= 0 || s.height <= 0) return std::nullopt;
    return area->ScreenRect();
}

std::optional<Rect> BoardArea::Of(World& world) {
    return RectOf(world.FindFirst<BoardArea>(true), world);
}

std::optional<Rect> MapArea::Of(World& world) {
    return RectOf(world.FindFirst<MapArea>(true), world);
}

}  // namespace cf
