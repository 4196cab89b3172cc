#pragma once
// What the game draws: sprites made of vector shapes, texts and lines. The components only hold
// what to draw; the draw list (draw_list.h) gathers them per camera and a backend rasterises it.
// Every colour a renderer shows is its colour × its tint × its alpha: the colour comes from the
// template or the game, the tint and alpha are what animation clips and fades change, so a clip
// never loses the colour the game chose.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class Props;

// Sorting layers, back to front. Templates name them; an unknown name is a data error.
namespace SortingLayer {
constexpr const char* kNames[] = {"Background", "Default", "Slots",      "Jelly", "Chips",
                                  "Blockers",   "Effects", "Foreground", "UI"};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
constexpr int kDefault = 1;
// The index of a layer, back to front, or -1 for an unknown name.
int IndexOf(std::string_view name);
const char* NameOf(int index);
}  // namespace SortingLayer

// Base of everything that shows on screen.
class Renderer : public Component {
  public:
    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }

    // Set by the game; the template gives the first value.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Set by animation clips and effects on top of the colour.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    // colour × tint × alpha.
    Color finalColor() const;

    const char* sortingLayerName() const { return SortingLayer::NameOf(layer_); }
    int sortingLayer() const { return layer_; }
    // An unknown layer name is a GameError: it is a programming mistake at run time.
    void SetSortingLayer(std::string_view name);
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

  protected:
    // Reads "color", "layer", "order" and "visible"; `colorKey` names the colour property.
    void ConfigureCommon(const Props& p, const char* colorKey = "color");
    // Takes what ConfigureCommon read from a renderer configured already.
    void ConfigureCommonLike(const Renderer& configured);

    Color color_ = Color::white();

  private:
    Color tint_ = Color::white();
    float alpha_ = 1;
    int layer_ = SortingLayer::kDefault;
    int order_ = 0;
    bool visible_ = true;
};

// Vector shapes the sprites are drawn from; each chip colour has its own shape.
enum class Shape {
    Circle,
    Square,
    RoundedSquare,
    Diamond,
    Triangle,
    Hexagon,
    Pentagon,
    Star,
    Heart,
    Drop,
    Ring,
    Cross,
    Leaf,
    Blob,
    Bug,
    Rock
};
constexpr int kShapeCount = static_cast<int>(Shape::Rock) + 1;
// A symbol drawn over a shape.
enum class Glyph {
    None,
    HLines,
    VLines,
    Cross,
    Star,
    Ring,
    Dot,
    Spiral,
    Heart,
    Bolt,
    X,
    Arrow,
    Cracks,
    Grain,
    Rings,
    Speckles,
    Veins,
    Gloss
};
constexpr int kGlyphCount = static_cast<int>(Glyph::Gloss) + 1;

// Name lookups for data; false for an unknown name.
bool ParseShape(std::string_view name, Shape& out);
bool ParseGlyph(std::string_view name, Glyph& out);
const char* ShapeName(Shape s);
const char* GlyphName(Glyph g);

class SpriteRenderer final : public Renderer {
  public:
    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;

    Shape shape() const { return shape_; }
    void SetShape(Shape s) { shape_ = s; }
    Vec2 size() const { return size_; }  // world units before the object's scale
    void SetSize(Vec2 s) { size_ = s; }
    Vec2 offset() const { return offset_; }  // local, before the object's scale and rotation
    void SetOffset(Vec2 o) { offset_ = o; }

    bool hasOutline() const { return hasOutline_; }
    Color outline() const { return outline_; }
    void SetOutline(Color c) {
        outline_ = c;
        hasOutline_ = true;
    }
    void ClearOutline() { hasOutline_ = false; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float w) { outlineWidth_ = w; }

    Glyph glyph() const { return glyph_; }
    void SetGlyph(Glyph g) { glyph_ = g; }
    Color glyphColor() const { return glyphColor_; }
    void SetGlyphColor(Color c) { glyphColor_ = c; }

  private:
    Shape shape_ = Shape::Square;
    Vec2 size_{1, 1};
    Vec2 offset_{};
    Color outline_ = Color::black();
    bool hasOutline_ = false;
    float outlineWidth_ = 0.05f;
    Glyph glyph_ = Glyph::None;
    Color glyphColor_ = Color::white();
};

enum class TextAlign { Left, Center, Right };

class TextRenderer final : public Renderer {
  public:
    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    float fontSize() const { return fontSize_; }  // height of a line in world units
    void SetFontSize(float s) { fontSize_ = s; }
    TextAlign align() const { return align_; }
    void SetAlign(TextAlign a) { align_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }

  private:
    std::string text_;
    float fontSize_ = 0.5f;
    TextAlign align_ = TextAlign::Center;
    bool bold_ = false;
};

// A polyline through points given in world space (lightning, guides).
class LineRenderer : public Renderer {
  public:
    void Configure(const Props& p) override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    // Out-of-range indexes are ignored, as a stale index from a shrinking line is harmless.
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const;
    const std::vector<Vec3>& positions() const { return positions_; }

    float width() const { return width_; }
    void SetWidth(float w) { width_ = w; }
    // The ends' own colours; the final colour of each end is it × colour × tint × alpha.
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

  private:
    std::vector<Vec3> positions_;
    float width_ = 0.1f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
};

// Marks the root of an interface canvas: everything under it is laid out in screen pixels
// (bottom-left origin, y up) instead of world units and drawn after every camera. With a
// reference height, the canvas scales itself each frame so that `referenceHeight` units fill the
// screen's height. With a reference width as well, a screen narrower than the two's shape (a
// tall phone) fits `referenceWidth` units across instead, and the canvas grows taller: what was
// laid out for that width stays on the screen.
class ScreenSpace : public Component {
  public:
    void Configure(const Props& p) override;

    int sortingOrder() const { return order_; }  // among canvases, back to front
    void SetSortingOrder(int o) { order_ = o; }
    float referenceHeight() const { return referenceHeight_; }
    void SetReferenceHeight(float h) { referenceHeight_ = h; }
    float referenceWidth() const { return referenceWidth_; }
    void SetReferenceWidth(float w) { referenceWidth_ = w; }
    // Screen pixels per canvas unit (1 without a reference height).
    float PixelsPerUnit() const;
    // The canvas's size in its units: the screen's size over PixelsPerUnit.
    Vec2 Size() const;
    // Applies the reference size to the canvas's scale now.
    void Refresh();

    // The canvas an object is drawn on, or null for world objects.
    static ScreenSpace* CanvasOf(const SceneObject& o);

  protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    int order_ = 0;
    float referenceHeight_ = 0;
    float referenceWidth_ = 0;
};

}  // namespace cf
