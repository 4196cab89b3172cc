/*
 * Turns the properties of a component into checked renderer state and works out a canvas's scale
 * from the screen's size. Each Configure reports unknown fields first, then reads the shared part
 * where there is one, then its own fields. A wrong type is reported and the read goes on with the
 * default, while an unknown name or a forbidden value ends it by throwing through Fail. Sprites
 * and texts can instead copy the outcome from a configured renderer with ConfigureLike. Names and
 * enum values are tied together by their position in the tables.
 */
#include "platform/render.h"

#include <algorithm>
#include <iterator>

#include "platform/errors.h"
#include "platform/props.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace cf {

namespace SortingLayer {
// The match is exact, case included: "Chips" gives 4, "chips" gives -1.
int IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}
// An index outside the table, -1 included, gives "Default" instead of reading past the end.
const char* NameOf(int index) {
    return index >= 0 && index < kCount ? kNames[index] : kNames[kDefault];
}
}  // namespace SortingLayer

namespace {

// Each name stands at its enum value: "diamond" is fourth here and Shape::Diamond is 3. Adding or
// moving a name needs the same change in the enum.
constexpr const char* kShapeNames[] = {
    "circle", "square", "roundedSquare", "diamond", "triangle", "hexagon", "pentagon", "star",
    "heart",  "drop",   "ring",          "cross",   "leaf",     "blob",    "bug",      "rock"};
constexpr const char* kGlyphNames[] = {"none",   "hlines", "vlines", "cross",    "star",  "ring",
                                       "dot",    "spiral", "heart",  "bolt",     "x",     "arrow",
                                       "cracks", "grain",  "rings",  "speckles", "veins", "gloss"};
// Compares counts only; two swapped names would still compile, and each would parse as the other's
// value.
static_assert(std::size(kShapeNames) == kShapeCount && std::size(kGlyphNames) == kGlyphCount);

// On an unknown name `out` keeps its value, so callers can pass a live field.
template <class E, size_t N>
bool ParseName(std::string_view name, const char* const (&names)[N], E& out) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// `from` skips leading names: with 1, the glyph list starts at "hlines" and leaves out "none".
template <size_t N>
std::string NameList(const char* const (&names)[N], size_t from = 0) {
    std::string s;
    for (size_t i = from; i < N; ++i)
        s += (s.empty() ? "" : ", ") + std::string(names[i]);
    return s;
}

// The default is widened to a Vec3 and z is dropped again, so a third number in the list is
// accepted without effect.
Vec2 Vec2Prop(const Props& p, const char* key, Vec2 def) {
    return p.Vector(key, Vec3(def)).xy();
}

}  // namespace

bool ParseShape(std::string_view name, Shape& out) {
    return ParseName(name, kShapeNames, out);
}
bool ParseGlyph(std::string_view name, Glyph& out) {
    return ParseName(name, kGlyphNames, out);
}
const char* ShapeName(Shape s) {
    return kShapeNames[static_cast<int>(s)];
}
const char* GlyphName(Glyph g) {
    return kGlyphNames[static_cast<int>(g)];
}

// --- Renderer ------------------------------------------------------------------------------

Color Renderer::finalColor() const {
    // alpha_ scales only the a channel, after colour and tint: alphas of 1 and 0.5 there and
    // alpha_ at 0.5 give 0.25.
    Color c = color_ * tint_;
    c.a *= alpha_;
    return c;
}

void Renderer::SetSortingLayer(std::string_view name) {
    int i = SortingLayer::IndexOf(name);
    // Throwing before the assignment leaves the old layer in place.
    if (i < 0) throw GameError("unknown sorting layer '" + std::string(name) + "'");
    layer_ = i;
}

// A missing colour keeps the present one, whereas a missing layer, order or visible goes back to
// its fixed default. A null colorKey leaves color_ alone.
void Renderer::ConfigureCommon(const Props& p, const char* colorKey) {
    if (colorKey) color_ = p.Colour(colorKey, color_);
    std::string layer = p.String("layer", SortingLayer::kNames[SortingLayer::kDefault]);
    int li = SortingLayer::IndexOf(layer);
    // Fail does not return, so layer_ receives only a valid index.
    if (li < 0)
        p.Fail("layer", "unknown sorting layer '" + layer + "' (one of " +
                            NameList(SortingLayer::kNames) + ")");
    layer_ = li;
    order_ = p.Int("order", 0);
    visible_ = p.Bool("visible", true);
}

// Tint and alpha come along although no property sets them. A field newly read by ConfigureCommon
// has to be copied here as well.
void Renderer::ConfigureCommonLike(const Renderer& configured) {
    color_ = configured.color_;
    tint_ = configured.tint_;
    alpha_ = configured.alpha_;
    layer_ = configured.layer_;
    order_ = configured.order_;
    visible_ = configured.visible_;
}

// --- SpriteRenderer ------------------------------------------------------------------------

void SpriteRenderer::Configure(const Props& p) {
    p.CheckKnown({"shape", "size", "color", "outline", "outlineWidth", "glyph", "glyphColor",
                  "layer", "order", "offset", "visible"});
    ConfigureCommon(p);
    // The present shape's own name is the default, so a missing or mistyped field parses back to
    // the same shape.
    std::string shape = p.String("shape", ShapeName(shape_));
    if (!ParseShape(shape, shape_))
        p.Fail("shape", "unknown shape '" + shape + "' (one of " + NameList(kShapeNames) + ")");
    size_ = Vec2Prop(p, "size", size_);
    offset_ = Vec2Prop(p, "offset", offset_);
    // Giving a colour is what switches the outline on; outlineWidth alone does not.
    if (p.Has("outline")) {
        outline_ = p.Colour("outline", outline_);
        hasOutline_ = true;
    }
    outlineWidth_ = p.Float("outlineWidth", outlineWidth_);
    if (outlineWidth_ < 0) p.Fail("outlineWidth", "must not be negative");
    std::string glyph = p.String("glyph", "none");
    if (!ParseGlyph(glyph, glyph_))
        p.Fail("glyph", "unknown glyph '" + glyph + "' (one of " + NameList(kGlyphNames, 1) + ")");
    glyphColor_ = p.Colour("glyphColor", glyphColor_);
}

// The cast is unchecked, so `configured` must be a SpriteRenderer. Whatever Configure reads has to
// be copied here too, or the two ways of setting up a sprite would differ.
void SpriteRenderer::ConfigureLike(const Component& configured) {
    const auto& o = static_cast<const SpriteRenderer&>(configured);
    ConfigureCommonLike(o);
    shape_ = o.shape_;
    size_ = o.size_;
    offset_ = o.offset_;
    outline_ = o.outline_;
    hasOutline_ = o.hasOutline_;
    outlineWidth_ = o.outlineWidth_;
    glyph_ = o.glyph_;
    glyphColor_ = o.glyphColor_;
}

// --- TextRenderer --------------------------------------------------------------------------

void TextRenderer::Configure(const Props& p) {
    p.CheckKnown({"text", "size", "color", "align", "layer", "order", "bold", "visible"});
    ConfigureCommon(p);
    text_ = p.String("text", "");
    fontSize_ = p.Float("size", fontSize_);
    // Zero is refused as well, unlike the widths of outlines and lines.
    if (fontSize_ <= 0) p.Fail("size", "must be above 0");
    std::string align = p.String("align", "center");
    if (align == "left")
        align_ = TextAlign::Left;
    else if (align == "center")
        align_ = TextAlign::Center;
    else if (align == "right")
        align_ = TextAlign::Right;
    else
        p.Fail("align", "expected left, center or right");
    bold_ = p.Bool("bold", false);
}

// As for sprites, the argument must be of this very class.
void TextRenderer::ConfigureLike(const Component& configured) {
    const auto& o = static_cast<const TextRenderer&>(configured);
    ConfigureCommonLike(o);
    text_ = o.text_;
    fontSize_ = o.fontSize_;
    align_ = o.align_;
    bold_ = o.bold_;
}

// --- LineRenderer --------------------------------------------------------------------------

void LineRenderer::Configure(const Props& p) {
    p.CheckKnown({"width", "startColor", "endColor", "color", "layer", "order", "visible"});
    // "color" is not read into the base colour, because it serves as the default of both ends
    // below. Each end is multiplied by the base colour when drawn, so a channel of 0.5 would
    // otherwise count twice and give 0.25.
    ConfigureCommon(p, nullptr);
    width_ = p.Float("width", width_);
    if (width_ < 0) p.Fail("width", "must not be negative");
    Color both = p.Colour("color", Color::white());
    startColor_ = p.Colour("startColor", both);
    endColor_ = p.Colour("endColor", both);
}

void LineRenderer::SetPositionCount(int n) {
    // A negative count becomes 0; cast directly to size_t, it would be a huge size. Shrinking
    // keeps the first n points.
    positions_.resize(static_cast<size_t>(std::max(0, n)));
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions_[static_cast<size_t>(i)] : Vec3{};
}

// --- ScreenSpace ---------------------------------------------------------------------------

void ScreenSpace::Configure(const Props& p) {
    p.CheckKnown({"order", "referenceHeight", "referenceWidth"});
    // Missing references become 0, which means none. A width without a height has no effect, since
    // PixelsPerUnit and Refresh look at the height first.
    order_ = p.Int("order", 0);
    referenceHeight_ = p.Float("referenceHeight", 0);
    if (referenceHeight_ < 0) p.Fail("referenceHeight", "must not be negative");
    referenceWidth_ = p.Float("referenceWidth", 0);
    if (referenceWidth_ < 0) p.Fail("referenceWidth", "must not be negative");
}

float ScreenSpace::PixelsPerUnit() const {
    const Screen& s = world().screen();
    if (referenceHeight_ <= 0 || s.height <= 0) return 1;
    float k = static_cast<float>(s.height) / referenceHeight_;
    // The smaller scale wins, so both reference sizes fit. With references 1080 by 1920 on a 1080
    // by 2400 screen, height gives 1.25 and width gives 1, so the canvas is 1080 by 2400 units.
    if (referenceWidth_ > 0 && s.width > 0)
        k = std::min(k, static_cast<float>(s.width) / referenceWidth_);
    return k;
}

Vec2 ScreenSpace::Size() const {
    const Screen& s = world().screen();
    // PixelsPerUnit falls back to 1 for a screen without height, so this does not divide by zero.
    const float k = PixelsPerUnit();
    return {static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
}

void ScreenSpace::Refresh() {
    // Without a reference height the scale set elsewhere stays as it is.
    if (referenceHeight_ <= 0) return;
    const float k = PixelsPerUnit();
    gameObject().SetLocalScale({k, k, 1});
}

ScreenSpace* ScreenSpace::CanvasOf(const SceneObject& o) {
    // The search starts at the object itself, so a canvas root finds its own, and the nearest
    // canvas wins.
    for (const SceneObject* s = &o; s; s = s->parent())
        if (auto* c = s->GetComponent<ScreenSpace>()) return c;
    return nullptr;
}

}  // namespace cf
