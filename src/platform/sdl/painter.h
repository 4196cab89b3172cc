#pragma once
// Rasterises draw lists onto an SDL renderer: every shape and glyph as triangle geometry with a
// one-pixel feathered edge (cheap anti-aliasing), outlines as stroked strips, lines as one mesh
// without overlaps however they bend (stroke.h), texts through SDL_ttf. Cameras are drawn by
// depth, then the interface canvases on top.
//
// A missing font is logged once; texts are then skipped and everything else still draws.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/math.h"
#include "platform/render_settings.h"
#include "platform/stroke.h"
#include "platform/text_metrics.h"

namespace cf {
class World;
class Log;
}  // namespace cf

namespace cf::sdl {

class TextCache;
class SpriteCache;
class LineLayer;
struct SpriteLook;

class Painter {
  public:
    // The renderer must outlive the painter. `log` gets the one line about a missing font.
    Painter(SDL_Renderer* renderer, const FontSettings& font, Log* log);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the target and draws what the world shows: every camera by depth, then the
    // canvases. The world's screen must have the target's size.
    void DrawWorld(World& world);
    // The same for a frame already built (BuildFrame).
    void DrawFrame(const std::vector<DrawList>& frame);
    // Draws one list over the whole target.
    void Draw(const DrawList& list);

    void SetShading(const Shading& shading);
    const Shading& shading() const { return shading_; }

    bool hasFont() const;
    // The size in pixels a text takes when its lines are `pixelHeight` tall; zero without a font.
    Vec2 MeasureText(const std::string& text, float pixelHeight, bool bold);
    // Text widths with this painter's font, to lend a world it draws (TextMeasureLoan).
    TextMeasure Measure();
    // Drops cached texts that were not drawn for a while; called once per frame.
    void EndFrame();

  private:
    struct Affine {
        float a, b, c, d, tx, ty;  // screen = (a x + b y + tx, c x + d y + ty)
        SDL_FPoint operator()(Vec2 p) const {
            return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty};
        }
    };
    Affine ItemTransform(const DrawList& list, const DrawItem& it, Vec2 size) const;
    SDL_FPoint ToPixels(const DrawList& list, Vec2 p) const;

    void Sprite(const DrawList& list, const DrawItem& it);
    void Shadow(const DrawList& list, const DrawItem& it);
    bool Lit(const DrawList& list, const DrawItem& it, unsigned layers) const;
    // Sets the renderer's clip (flushing what was batched under the last one), none for a
    // null one; false when nothing can show in it.
    bool Clip(const DrawList& list, const Rect* clip);
    // Runs `draw` under the item's clip: once, or once in each part of a clip of several rects
    // that the item reaches.
    template <class DrawIt>
    void EachClip(const DrawList& list, const DrawItem& it, DrawIt draw);
    // The look of a flat or lit fill under `m` (outline and glyph to be added).
    SpriteLook LookOf(const Affine& m, Shape shape, SDL_Color fill, bool lit) const;
    // Copies the look's cached texture into place; false when it has to be drawn as geometry.
    bool Copy(const Affine& m, const SpriteLook& look);
    void Line(const DrawList& list, const DrawItem& it);
    void Text(const DrawList& list, const DrawItem& it);

    // Geometry into the batch.
    void Fan(const std::vector<SDL_FPoint>& pts, SDL_FPoint center, SDL_Color c);
    // A fan whose points have colours of their own (`colors`, one per point).
    void Fan(const std::vector<SDL_FPoint>& pts, SDL_FPoint center, SDL_Color centerColor,
             const std::vector<SDL_Color>& colors);
    void Band(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
              SDL_Color c);
    void Feather(const std::vector<SDL_FPoint>& pts, SDL_FPoint center, SDL_Color c, bool inward);
    void Feather(const std::vector<SDL_FPoint>& pts, const std::vector<SDL_Color>& colors);
    void Strip(const std::vector<SDL_FPoint>& pts, bool closed, float width,
               const std::vector<SDL_Color>& colors);
    // A line as one mesh without overlaps (stroke.h), its colour running from start to end.
    void StrokeLine(const std::vector<SDL_FPoint>& pts, float width, Color start, Color end);
    void BeginGeometry();
    // Draws what was batched: geometry, then lines (only one of them waits at a time).
    void Flush();
    void FlushGeometry();
    void FlushInRuns();

    SDL_Renderer* renderer_;
    bool softwareFill_ = false;  // SDL's software renderer: opaque triangles drawn apart
    int width_ = 0, height_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FPoint> scratchA_, scratchB_, scratchFeather_;
    std::vector<SDL_Color> scratchColors_;
    std::vector<Vec2> scratchLine_;
    StrokeMesh stroke_;
    Shading shading_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    std::unique_ptr<TextCache> text_;
    // The software renderer's cached looks and lines.
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<LineLayer> lines_;
};

}  // namespace cf::sdl
