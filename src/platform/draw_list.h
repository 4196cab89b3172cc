#pragma once
// What one camera (or the interface canvases) shows this frame, back to front, ready for a
// backend to rasterise: every visible renderer of an active object with its final transform and
// colour (colour × tint × alpha), sorted by sorting layer, then order, then creation. The list
// knows nothing of pixels formats or windows; the SDL backend and the screenshot tests read it.
//
// Sizes in an item (sprite size, outline width, font size, line width) are local: the backend
// scales them by the item's `scale`. Line points and particles are already final.
// The list holds copies, so it stays valid when the scene changes after it was built.

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/render.h"

namespace cf {

class World;

enum class DrawKind { Sprite, Text, Line, Particle };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    int layer = SortingLayer::kDefault;
    int order = 0;
    // Transform: world units in a camera's list, pixels in the screen list.
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    Color color;  // the fill (sprites, particles, texts)

    // Sprites and particles.
    Shape shape = Shape::Square;
    Vec2 size{1, 1};
    bool hasOutline = false;
    Color outline;
    float outlineWidth = 0;
    Glyph glyph = Glyph::None;
    Color glyphColor;

    // Texts.
    std::string text;
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;

    // Lines: points [firstPoint, firstPoint + pointCount) of the list, start and end colour final.
    size_t firstPoint = 0;
    size_t pointCount = 0;
    float width = 0;
    Color startColor, endColor;

    // A clip in the list's space (ClipRect): only what lies inside `clip` shows. A clip of
    // several rects lists them as the list's clip parts [firstClipPart, firstClipPart +
    // clipPartCount), which do not overlap, and `clip` bounds them; what lies in any one shows.
    bool clipped = false;
    Rect clip;
    size_t firstClipPart = 0;
    size_t clipPartCount = 0;

    // Where the item came from, for tests and the debug panel; valid while the scene stands.
    const Renderer* source = nullptr;

    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    bool screenSpace = false;
    Rect view;                // the world rect a camera shows, or the screen in pixels
    float pixelsPerUnit = 1;  // how many pixels one unit of the list's space covers
    Color background;
    bool clear = false;
    std::vector<DrawItem> items;
    std::vector<Vec2> points;     // line points
    std::vector<Rect> clipParts;  // the rects of clips made of several

    // Equal lists draw the same pixels (the window skips drawing a frame equal to the last).
    bool operator==(const DrawList&) const = default;

    // Maps a point of the list's space to screen pixels (bottom-left origin, y up).
    Vec2 ToScreen(Vec2 p) const {
        return {(p.x - view.xMin) * pixelsPerUnit, (p.y - view.yMin) * pixelsPerUnit};
    }
};

// What `camera` shows: objects outside interface canvases, on the layers it draws.
DrawList BuildDrawList(World& world, const Camera& camera);
// Every interface canvas (ScreenSpace), drawn after all cameras, in pixels; canvases by their
// order, then layer, order and creation.
DrawList BuildScreenDrawList(World& world);
// Everything the world shows: every camera's list by depth, then the canvases'.
std::vector<DrawList> BuildFrame(World& world);

}  // namespace cf
