/*
 * Turns draw lists into SDL render calls, in list order. Draw sets the target size and blend mode,
 * then passes an item through EachClip and Clip to Sprite, Line or Text. Shapes end up as
 * triangles in vertices_ and indices_, cached looks and texts as texture copies, and one-coloured
 * lines in the software renderer's line layer. Triangles and lines wait in batches, so a step that
 * copies a texture or changes the clip rect calls Flush first; otherwise earlier items would land
 * on top of later ones. EndFrame ages the caches once a frame's lists are drawn.
 */
#include "platform/sdl/painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/sdl/corner_offsets.h"
#include "platform/sdl/line_layer.h"
#include "platform/sdl/shape_geometry.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/stroke.h"
#include "platform/world.h"

namespace cf::sdl {

namespace {

SDL_Color ToSdl(Color c) {
    auto k = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {k(c.r), k(c.g), k(c.b), k(c.a)};
}

// Keeps the colour and drops the alpha, so a feather fades out in its own hue; fading to
// transparent black would darken the edge.
SDL_Color Transparent(SDL_Color c) {
    return {c.r, c.g, c.b, 0};
}

// SDL's triangle fill samples each pixel at its top-left corner, the rasteriser of the cached
// looks over its whole square: looks go half a pixel up and left to land where geometry would.
constexpr float kSampleOffset = 0.5f;

// Red goes in the lowest byte, alpha in the highest: opaque red packs to 0xFF0000FF.
uint32_t Pack(SDL_Color c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
           static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24;
}

// Rounds a value to whole steps so that nearly equal ones give the same look: at 4 steps per unit,
// 1.26 and 1.24 both become 5.
int32_t Steps(float v, float steps) {
    return static_cast<int32_t>(std::lround(std::clamp(v, -1e6f, 1e6f) * steps));
}

SDL_FPoint Add(SDL_FPoint p, float x, float y) {
    return {p.x + x, p.y + y};
}

}  // namespace

// Texts rendered once into textures and reused while they keep being drawn.
class TextCache {
  public:
    // Either failure leaves font_ null, which makes Get return null and texts be skipped, while
    // the rest of the painter works on.
    TextCache(SDL_Renderer* r, const FontSettings& settings, Log* log) : renderer_(r) {
        if (TTF_Init() != 0) {
            if (log)
                log->Warning("render", std::string("fonts unavailable, texts are skipped: ") +
                                           TTF_GetError());
            return;
        }
        ttf_ = true;
        font_ = TTF_OpenFontIndex(settings.path.c_str(), 64, settings.face);
        if (!font_) {
            if (log)
                log->Warning("render", "font '" + settings.path + "' could not be opened (" +
                                           TTF_GetError() + "); texts are skipped");
            return;
        }
        const int h = TTF_FontHeight(font_);
        pointsPerPixel_ = h > 0 ? 64.0f / static_cast<float>(h) : 1.0f;
    }
    // The textures belong to the renderer, so it must still exist here. The font is closed before
    // SDL_ttf shuts down.
    ~TextCache() {
        for (auto& e : entries_)
            SDL_DestroyTexture(e.second.texture);
        if (font_) TTF_CloseFont(font_);
        if (ttf_) TTF_Quit();
    }
    bool ok() const { return font_ != nullptr; }

    // A null texture records a text that could not be rendered, so the attempt is not repeated on
    // the next draw.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };

    // The texture of a text whose lines are `pixelHeight` tall; null when it cannot be made.
    const Entry* Get(const std::string& text, float pixelHeight, bool bold, TextAlign align) {
        if (!font_) return nullptr;
        const int points =
            std::clamp(static_cast<int>(std::lround(pixelHeight * pointsPerPixel_)), 1, 400);
        // The separator keeps the text's own digits apart from the size: without it, \"A1\" at 2
        // points and \"A\" at 12 would share a key.
        std::string key = text;
        key += '\x1f';
        key += std::to_string(points);
        key += bold ? 'b' : 'r';
        key += static_cast<char>('0' + static_cast<int>(align));
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            // Size, style and alignment are state of the one shared font, so they are set anew
            // before a text is rendered.
            TTF_SetFontSize(font_, points);
            TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            TTF_SetFontWrappedAlign(font_, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                           : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_CENTER);
            // Rendered in white, so that Text can tint one texture to whatever colour is wanted. A
            // wrap width of 0 breaks lines at newlines only.
            SDL_Surface* s =
                TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), {255, 255, 255, 255}, 0);
            Entry e;
            if (s) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                e.w = s->w;
                e.h = s->h;
                SDL_FreeSurface(s);
                if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            }
            it = entries_.emplace(std::move(key), e).first;
        }
        // Failed entries are stamped too, and so age like the others. The returned pointer stays
        // good until EndFrame erases the entry, as an unordered_map does not move its elements.
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }

    void EndFrame() {
        ++frame_;
        // Below 64 entries nothing is dropped, however old. Above that, a text last used in frame
        // 100 goes when frame_ reaches 221.
        if (entries_.size() < 64) return;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame_ - it->second.lastUsed > 120) {
                SDL_DestroyTexture(it->second.texture);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    // Tells that TTF_Quit is owed, which holds even when the font itself failed to open.
    bool ttf_ = false;
    float pointsPerPixel_ = 1;
    long long frame_ = 0;
    std::unordered_map<std::string, Entry> entries_;
};

Painter::Painter(SDL_Renderer* renderer, const FontSettings& font, Log* log)
    : renderer_(renderer), text_(std::make_unique<TextCache>(renderer, font, log)) {
    SDL_RendererInfo info;
    // A renderer whose info cannot be read counts as a GPU. In that case sprites_ and lines_ stay
    // null, and the drawing methods test those pointers to choose their path.
    softwareFill_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // A GPU fills triangles for next to nothing: only the software renderer copies looks.
    if (softwareFill_) {
        sprites_ = std::make_unique<SpriteCache>(renderer);
        lines_ = std::make_unique<LineLayer>(renderer);
    }
}

// Defined here, where TextCache is a complete type that its unique_ptr can delete.
Painter::~Painter() = default;

bool Painter::hasFont() const {
    return text_->ok();
}
// Moves the caches' frame counters on, so it belongs once per frame and not once per draw list.
void Painter::EndFrame() {
    text_->EndFrame();
    if (sprites_) sprites_->EndFrame();
    if (lines_) lines_->EndFrame();
}

// Looks are made with the light already in them, so those kept from the former shading are
// dropped.
void Painter::SetShading(const Shading& shading) {
    shading_ = shading;
    if (sprites_) sprites_->Clear();
}

// Measuring renders the text into the cache. Without a usable texture the size is zero, so callers
// get an empty extent rather than an error.
Vec2 Painter::MeasureText(const std::string& text, float pixelHeight, bool bold) {
    const TextCache::Entry* e = text_->Get(text, pixelHeight, bold, TextAlign::Center);
    return e ? Vec2{static_cast<float>(e->w), static_cast<float>(e->h)} : Vec2{};
}

TextMeasure Painter::Measure() {
    // Measured at one size and scaled: a layout needs no more than that.
    return [this](const std::string& text, float lineHeight, bool bold) {
        constexpr float kPixels = 64;
        // A text 200 pixels wide at 64 is taken as 50 wide at a line height of 16. The function
        // holds this painter's pointer and must not outlive it.
        return MeasureText(text, kPixels, bold).x * lineHeight / kPixels;
    };
}

void Painter::DrawWorld(World& world) {
    DrawFrame(BuildFrame(world));
}

void Painter::DrawFrame(const std::vector<DrawList>& frame) {
    // A first list that clears to an opaque colour covers the whole target anyway.
    if (frame.empty() || !frame.front().clear || ToSdl(frame.front().background).a != 255) {
        // Without a list that covers everything, the frame starts from opaque black, so nothing of
        // the previous one shows through.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const DrawList& list : frame)
        Draw(list);
}

void Painter::Draw(const DrawList& list) {
    const int oldWidth = width_, oldHeight = height_;
    // Read anew for a list, because ToPixels, Clip and the off-screen test in Sprite all count on
    // the current size.
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // Looks drawn for another size will hardly come back.
    if (sprites_ && (width_ != oldWidth || height_ != oldHeight)) sprites_->Clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (list.clear) {
        SDL_Color c = ToSdl(list.background);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // An opaque colour gives the same pixels unblended, and a software fill that blends
        // costs several times as much.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    const auto& items = list.items;
    // A layer is a run of neighbouring items with the same number. With layers 1, 1, 2 the shadows
    // of the first two items are drawn at i = 0, before either item, and the third's at i = 2.
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        // A layer's shadows go under all of its items, so no shadow falls on a neighbour.
        if ((i == 0 || items[i - 1].layer != it.layer) && Lit(list, it, shading_.shadowLayers))
            for (size_t j = i; j < items.size() && items[j].layer == it.layer; ++j)
                if (items[j].kind == DrawKind::Sprite)
                    EachClip(list, items[j], [&] { Shadow(list, items[j]); });
        EachClip(list, it, [&] {
            switch (it.kind) {
                case DrawKind::Sprite:
                case DrawKind::Particle:
                    Sprite(list, it);
                    break;
                case DrawKind::Line:
                    Line(list, it);
                    break;
                case DrawKind::Text:
                    // Text copies its texture straight to the target, so triangles and lines of
                    // earlier items have to be out before it.
                    Flush();
                    Text(list, it);
                    break;
            }
        });
    }
    // What still waits was queued under the current clip rect, so it is drawn before that rect is
    // lifted.
    Flush();
    if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
}

// Calls draw once per clip part that may show the item, with the clip rect already set. Where
// parts overlap, a translucent item would be blended twice, so they are expected to be disjoint.
template <class DrawIt>
void Painter::EachClip(const DrawList& list, const DrawItem& it, DrawIt draw) {
    if (it.clipPartCount == 0) {
        if (Clip(list, it.clipped ? &it.clip : nullptr)) draw();
        return;
    }
    // A sprite reaches no further than its longer side from its middle, shadow and outline
    // included; the parts beyond that are skipped. Lines and texts try every part.
    const bool sized = it.kind == DrawKind::Sprite || it.kind == DrawKind::Particle;
    // In the units of the clip parts, not pixels. A 2 by 1 sprite reaches 2, while its corners are
    // about 1.12 from the middle at any rotation; the rest is room for shadow and outline.
    const float reach =
        std::max(std::fabs(it.size.x * it.scale.x), std::fabs(it.size.y * it.scale.y));
    for (size_t k = 0; k < it.clipPartCount; ++k) {
        const Rect& part = list.clipParts[it.firstClipPart + k];
        if (sized && (it.position.x + reach < part.xMin || it.position.x - reach > part.xMax ||
                      it.position.y + reach < part.yMin || it.position.y - reach > part.yMax))
            continue;
        if (Clip(list, &part)) draw();
    }
}

// Sets the clip rect for what is drawn next, or lifts it when clip is null. False means that
// nothing can show and the caller must not draw; the old clip rect then stays in force.
bool Painter::Clip(const DrawList& list, const Rect* clip) {
    if (!clip) {
        if (clipped_) {
            Flush();
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipped_ = false;
        }
        return true;
    }
    // Whole pixels, rounded to the nearest edge, y down.
    const SDL_FPoint a = ToPixels(list, {clip->xMin, clip->yMax});
    // The flip of y makes yMax the upper edge: on a target 100 high, screen heights 10 to 30
    // become rows 70 to 90.
    const SDL_FPoint b = ToPixels(list, {clip->xMax, clip->yMin});
    // Clamped first, since a float beyond the range of int has no defined conversion.
    auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e7f, 1e7f))); };
    const int x0 = std::max(px(a.x), 0), y0 = std::max(px(a.y), 0);
    const int x1 = std::min(px(b.x), width_), y1 = std::min(px(b.y), height_);
    // An empty rect would switch SDL's clipping off: nothing of the item shows.
    if (x1 <= x0 || y1 <= y0) return false;
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    // An unchanged rect needs no flush, so neighbouring items under one clip stay in one batch.
    if (clipped_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h)
        return true;
    // The waiting triangles and lines belong to the old clip rect and must be drawn before it
    // changes.
    Flush();
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = r;
    clipped_ = true;
    return true;
}

// Screen coordinates grow upwards and SDL's downwards: at height 600, a screen y of 0 becomes 600,
// the bottom edge.
SDL_FPoint Painter::ToPixels(const DrawList& list, Vec2 p) const {
    Vec2 s = list.ToScreen(p);
    return {s.x, static_cast<float>(height_) - s.y};
}

Painter::Affine Painter::ItemTransform(const DrawList& list, const DrawItem& it, Vec2 size) const {
    // unit point -> × size × scale -> rotated -> + position -> pixels (y down).
    const float r = it.rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    const float sx = size.x * it.scale.x * list.pixelsPerUnit;
    const float sy = size.y * it.scale.y * list.pixelsPerUnit;
    const SDL_FPoint o = ToPixels(list, it.position);
    // The second row is negated because pixels run down. A quarter turn of a 2 by 1 item at 10
    // pixels per unit gives 0, -10, -20, 0, so the unit point (0.5, 0) lands 10 pixels above the
    // middle.
    return {cs * sx, -sn * sy, -(sn * sx), -(cs * sy), o.x, o.y};
}

void Painter::Sprite(const DrawList& list, const DrawItem& it) {
    const Affine m = ItemTransform(list, it, it.size);
    const float pxW = std::fabs(it.size.x * it.scale.x) * list.pixelsPerUnit;
    const float pxH = std::fabs(it.size.y * it.scale.y) * list.pixelsPerUnit;
    // Skipped when both sides are below a twentieth of a pixel; a long, very thin item still goes
    // on.
    if (pxW < 0.05f && pxH < 0.05f) return;
    // Off-screen items cost nothing.
    const float reach = std::max(pxW, pxH);
    if (m.tx + reach < 0 || m.tx - reach > static_cast<float>(width_) || m.ty + reach < 0 ||
        m.ty - reach > static_cast<float>(height_))
        return;

    // With the software renderer, fill, light, outline and glyph are gathered into one look and
    // copied as a texture. If Copy returns false, the geometry path below draws the same item.
    if (sprites_) {
        const bool lit = it.kind == DrawKind::Sprite && Lit(list, it, shading_.lightLayers);
        SpriteLook look = LookOf(m, it.shape, ToSdl(it.color), lit);
        look.lit = lit;
        if (it.hasOutline && it.outlineWidth > 0) {
            // An outline has one width but an item two scales, so their mean counts: at scales 2
            // and 1, a width of 0.1 at 40 pixels per unit gives 6 pixels.
            const float avgScale = (std::fabs(it.scale.x) + std::fabs(it.scale.y)) * 0.5f;
            look.outline = Pack(ToSdl(it.outline));
            look.outlineWidth =
                Steps(std::max(1.0f, it.outlineWidth * avgScale * list.pixelsPerUnit),
                      SpriteLook::kWidthSteps);
        }
        if (it.glyph != Glyph::None) {
            look.glyph = it.glyph;
            look.glyphColor = Pack(ToSdl(it.glyphColor));
            // The glyph's stroke widths depend on the shorter side, so that side is part of the
            // look.
            look.glyphSide = Steps(std::min(pxW, pxH), SpriteLook::kWidthSteps);
        }
        if (Copy(m, look)) return;
    }

    const ShapeGeometry& g = GeometryOf(it.shape);
    const SDL_Color fill = ToSdl(it.color);
    auto mapAll = [&](const std::vector<Vec2>& in, std::vector<SDL_FPoint>& out) {
        out.clear();
        for (Vec2 p : in)
            out.push_back(m(p));
    };
    if (fill.a > 0) {
        // A shape with a hole is a band between its outer contour and the hole, feathered outwards
        // on one and into the hole on the other. Band pairs points by index, so both contours
        // should have equally many.
        if (!g.hole.empty()) {
            mapAll(g.fills[0].points, scratchA_);
            mapAll(g.hole, scratchB_);
            Band(scratchA_, scratchB_, fill);
            SDL_FPoint c = m(g.fills[0].center);
            Feather(scratchA_, c, fill, false);
            Feather(scratchB_, c, fill, true);
        } else {
            // Particles stay unlit even on a lit layer, as in the look path above.
            const bool lit = it.kind == DrawKind::Sprite && Lit(list, it, shading_.lightLayers);
            for (const Contour& k : g.fills) {
                mapAll(k.points, scratchA_);
                const SDL_FPoint c = m(k.center);
                if (!lit) {
                    Fan(scratchA_, c, fill);
                    Feather(scratchA_, c, fill, false);
                    continue;
                }
                // Shape units run -0.5..0.5: the light falls from the top of the shape.
                scratchColors_.clear();
                for (Vec2 p : k.points)
                    scratchColors_.push_back(ToSdl(LitColor(it.color, p.y, shading_.light)));
                // The centre takes the light of a point 0.1 above it: a centre at y = 0 is
                // coloured as if at 0.1. The fan blends from there to the corner colours.
                Fan(scratchA_, c, ToSdl(LitColor(it.color, k.center.y + 0.1f, shading_.light)),
                    scratchColors_);
                Feather(scratchA_, scratchColors_);
            }
        }
    }
    if (it.hasOutline && it.outlineWidth > 0) {
        const float avgScale = (std::fabs(it.scale.x) + std::fabs(it.scale.y)) * 0.5f;
        // At least one pixel wide, so the outline does not vanish on small items.
        const float w = std::max(1.0f, it.outlineWidth * avgScale * list.pixelsPerUnit);
        const SDL_Color oc = ToSdl(it.outline);
        if (oc.a > 0)
            for (const auto& edge : g.edges) {
                mapAll(edge, scratchA_);
                // The strip is centred on the edge, half inside the shape and half outside, and
                // covers the seam of the fill.
                Strip(scratchA_, true, w, {oc});
            }
    }
    if (it.glyph != Glyph::None) {
        const GlyphGeometry& gg = GeometryOf(it.glyph);
        const SDL_Color gc = ToSdl(it.glyphColor);
        if (gc.a == 0) return;
        for (const Contour& k : gg.fills) {
            mapAll(k.points, scratchA_);
            const SDL_FPoint c = m(k.center);
            Fan(scratchA_, c, gc);
            Feather(scratchA_, c, gc, false);
        }
        // Stroke widths are fractions of the shorter side: 0.1 on an item of 40 by 60 pixels gives
        // 4 pixels.
        const float side = std::min(pxW, pxH);
        for (const Stroke& s : gg.strokes) {
            mapAll(s.points, scratchA_);
            Strip(scratchA_, s.closed, std::max(1.0f, s.width * side), {gc});
        }
    }
}

bool Painter::Lit(const DrawList& list, const DrawItem& it, unsigned layers) const {
    // Bit n of the mask stands for layer n: a mask of 4 selects layer 2. The range check comes
    // before the shift, which is undefined from 32 on.
    return !list.screenSpace && it.layer >= 0 && it.layer < 32 && (layers >> it.layer & 1u) != 0;
}

void Painter::Shadow(const DrawList& list, const DrawItem& it) {
    if (shading_.shadow <= 0 || it.color.a <= 0) return;
    DrawItem shadow = it;
    // The offset is taken in the sprite's own size but not its rotation: light comes from above.
    const Vec2 size{std::fabs(it.size.x * it.scale.x), std::fabs(it.size.y * it.scale.y)};
    // An offset of -0.1 in y puts the shadow of a sprite 2 high 0.2 below it, whichever way the
    // sprite is turned.
    shadow.position =
        it.position + Vec2{shading_.shadowOffset.x * size.x, shading_.shadowOffset.y * size.y};
    const Affine m = ItemTransform(list, shadow, shadow.size);
    // The sprite's alpha counts as well, so the shadow fades along with it: 0.4 at half alpha
    // gives 0.2.
    const SDL_Color c = ToSdl({0, 0, 0, shading_.shadow * it.color.a});
    if (sprites_) {
        SpriteLook look = LookOf(m, it.shape, c, false);
        look.solid = true;
        if (Copy(m, look)) return;
    }
    // Only the outer contours are filled and the hole is left in, so a ring throws the shadow of a
    // full disc.
    const ShapeGeometry& g = GeometryOf(it.shape);
    for (const Contour& k : g.fills) {
        scratchA_.clear();
        for (Vec2 p : k.points)
            scratchA_.push_back(m(p));
        const SDL_FPoint center = m(k.center);
        Fan(scratchA_, center, c);
        Feather(scratchA_, center, c, false);
    }
}

// Reduces a transform to the key under which a look is cached. Matrix and light are rounded to
// steps, and of the position just the fraction of a pixel is kept, so equal sprites at different
// places share a texture.
SpriteLook Painter::LookOf(const Affine& m, Shape shape, SDL_Color fill, bool lit) const {
    SpriteLook look;
    look.shape = shape;
    look.fill = Pack(fill);
    const float steps = SpriteLook::kMatrixSteps;
    look.matrix[0] = Steps(m.a, steps);
    look.matrix[1] = Steps(m.b, steps);
    look.matrix[2] = Steps(m.c, steps);
    look.matrix[3] = Steps(m.d, steps);
    // Set for lit looks alone, so unlit ones do not differ by a light that does not touch them.
    if (lit) look.light = Steps(shading_.light, SpriteLook::kLightSteps);
    // The position's fraction of a pixel, in steps; a whole step up lands on the next pixel.
    auto phase = [](float v) {
        // Floor rather than truncation keeps the fraction positive: -0.25 gives 0.75, counted from
        // pixel -1.
        const float f = v - std::floor(v);
        return static_cast<uint8_t>(std::lround(f * SpriteLook::kPhaseSteps) %
                                    SpriteLook::kPhaseSteps);
    };
    look.phaseX = phase(m.tx - kSampleOffset);
    look.phaseY = phase(m.ty - kSampleOffset);
    return look;
}

// True means the item is dealt with, even if there was nothing to show; false asks the caller to
// draw it as geometry.
bool Painter::Copy(const Affine& m, const SpriteLook& look) {
    // Written as a negation so that NaN ends here too. The bound also keeps the conversions to int
    // below in range.
    if (!(std::fabs(m.tx) < 1e7f && std::fabs(m.ty) < 1e7f)) return true;  // nowhere to be seen
    const SpriteCache::Entry* e = sprites_->Get(look);
    if (!e) return false;
    if (!e->texture) return true;
    // The whole pixel the look's phase counts from.
    auto whole = [](float v) {
        // Adds half a step to match the rounding of the phase. With 4 steps, 10.9 has phase 0 and
        // gives pixel 11, while 10.8 has phase 3 and gives pixel 10.
        return static_cast<int>(std::floor(v + 0.5f / SpriteLook::kPhaseSteps));
    };
    const SDL_Rect dst{whole(m.tx - kSampleOffset) + e->place.x,
                       whole(m.ty - kSampleOffset) + e->place.y, e->place.w, e->place.h};
    // The copy goes straight to the target, so earlier triangles and lines have to be drawn first.
    Flush();
    SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
    return true;
}

void Painter::Line(const DrawList& list, const DrawItem& it) {
    if (it.pointCount < 2) return;
    scratchA_.clear();
    for (size_t i = 0; i < it.pointCount; ++i)
        scratchA_.push_back(ToPixels(list, list.points[it.firstPoint + i]));
    const float avgScale = (std::fabs(it.scale.x) + std::fabs(it.scale.y)) * 0.5f;
    const float w = std::max(1.0f, it.width * avgScale * list.pixelsPerUnit);
    const Color start = it.startColor, end = it.endColor;
    const bool glows =
        !list.screenSpace && shading_.lineGlow > 0 && Lit(list, it, shading_.glowLayers);
    if (!glows) {
        StrokeLine(scratchA_, w, start, end);
        return;
    }
    const float glow = shading_.lineGlow;
    auto faint = [glow](Color c) { return Color{c.r, c.g, c.b, c.a * glow}; };
    auto pale = [](Color c) {
        // Moves a channel 70 percent of the way to white: 0.2 becomes 0.76.
        auto up = [](float v) { return v + (1 - v) * 0.7f; };
        return Color{up(c.r), up(c.g), up(c.b), c.a};
    };
    StrokeLine(scratchA_, w * 3, faint(start), faint(end));
    StrokeLine(scratchA_, w, start, end);
    StrokeLine(scratchA_, std::max(1.0f, w * 0.4f), pale(start), pale(end));
}

void Painter::StrokeLine(const std::vector<SDL_FPoint>& pts, float width, Color start, Color end) {
    scratchLine_.clear();
    for (SDL_FPoint p : pts)
        scratchLine_.push_back({p.x, p.y});
    // Compared after rounding to bytes, so ends that differ by less than a byte step still count
    // as one colour.
    const SDL_Color color = ToSdl(start), last = ToSdl(end);
    if (lines_ && color.r == last.r && color.g == last.g && color.b == last.b &&
        color.a == last.a) {
        // One colour along the line (every line the game draws): the software renderer
        // rasterises it into the line layer, grown by half a pixel where the feather would be.
        FlushGeometry();
        // Just the triangles were flushed: earlier lines may stay in the layer, because Add puts
        // this one over them. A width of 4 goes in as a half width of 2.5.
        lines_->Add(scratchLine_, width * 0.5f + 0.5f, color, width_, height_);
        return;
    }
    BeginGeometry();
    BuildStroke(scratchLine_, width * 0.5f, 1.0f, stroke_);
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < stroke_.points.size(); ++i) {
        // The colour runs with the position along the line, and the coverage fades the alpha
        // across it: alpha 0.8 at coverage 0.5 gives 0.4.
        Color c = Lerp(start, end, stroke_.along[i]);
        c.a *= stroke_.coverage[i];
        vertices_.push_back({{stroke_.points[i].x, stroke_.points[i].y}, ToSdl(c), {0, 0}});
    }
    // The stroke counts its vertices from 0, while the batch may already hold others, so base is
    // added.
    for (int index : stroke_.triangles)
        indices_.push_back(base + index);
}

void Painter::Text(const DrawList& list, const DrawItem& it) {
    const float px = it.fontSize * std::fabs(it.scale.y) * list.pixelsPerUnit;
    if (px < 2) return;
    const TextCache::Entry* e = text_->Get(it.text, px, it.bold, it.align);
    if (!e) return;
    const SDL_Color c = ToSdl(it.color);
    if (c.a == 0) return;
    // The texture is shared by texts of any colour, so both tints are set again before a copy.
    SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->texture, c.a);
    // The font size follows the vertical scale alone; the horizontal one stretches the finished
    // texture. Scales of 2 and 1 draw it at double width.
    const float widthScale = std::fabs(it.scale.y) > 1e-6f ? std::fabs(it.scale.x / it.scale.y) : 1;
    const float w = static_cast<float>(e->w) * widthScale, h = static_cast<float>(e->h);
    const SDL_FPoint anchor = ToPixels(list, it.position);
    // The item's position is the left edge, the middle or the right edge of the text, depending on
    // its alignment, and its middle vertically.
    const float ax = it.align == TextAlign::Left ? 0 : it.align == TextAlign::Right ? w : w * 0.5f;
    SDL_FRect dst{anchor.x - ax, anchor.y - h * 0.5f, w, h};
    SDL_FPoint pivot{ax, h * 0.5f};
    // The pivot is the anchor within the texture, so the text turns about the item's position. The
    // angle is negated because SDL turns clockwise and the items counter-clockwise.
    SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, -it.rotation, &pivot, SDL_FLIP_NONE);
}

// Fills a contour with one triangle per edge, the last joining back to the first point. This works
// for contours whose whole rim can be seen from the centre.
void Painter::Fan(const std::vector<SDL_FPoint>& pts, SDL_FPoint center, SDL_Color c) {
    BeginGeometry();
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({center, c, {0, 0}});
    for (SDL_FPoint p : pts)
        vertices_.push_back({p, c, {0, 0}});
    const int n = static_cast<int>(pts.size());
    // The centre goes last: SDL's software renderer turns two triangles that look like an
    // axis-aligned rectangle into a filled rect, and with the centre first it mistook the fan of
    // a diamond for one.
    for (int i = 0; i < n; ++i) {
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 1 + (i + 1) % n);
        indices_.push_back(base);
    }
}

// Like the fan above, but the colours blend from centre to rim. There must be a colour for each
// point.
void Painter::Fan(const std::vector<SDL_FPoint>& pts, SDL_FPoint center, SDL_Color centerColor,
                  const std::vector<SDL_Color>& colors) {
    BeginGeometry();
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({center, centerColor, {0, 0}});
    for (size_t i = 0; i < pts.size(); ++i)
        vertices_.push_back({pts[i], colors[i], {0, 0}});
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 1 + (i + 1) % n);
        indices_.push_back(base);
    }
}

void Painter::Band(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
                   SDL_Color c) {
    BeginGeometry();
    const int base = static_cast<int>(vertices_.size());
    const int n = static_cast<int>(std::min(outer.size(), inner.size()));
    for (int i = 0; i < n; ++i) {
        vertices_.push_back({outer[static_cast<size_t>(i)], c, {0, 0}});
        vertices_.push_back({inner[static_cast<size_t>(i)], c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        // Outer points sit at even offsets, inner ones at odd, and two triangles fill the gap to
        // the next pair. With 4 pairs, the last one starts at base + 6 and joins back to base.
        int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
}

void Painter::Feather(const std::vector<SDL_FPoint>& pts, SDL_FPoint center, SDL_Color c,
                      bool inward) {
    BeginGeometry();
    (void)center;
    std::vector<SDL_FPoint>& off = scratchFeather_;
    // The sign picks the side on which the contour fades, whichever way its points run; for a hole
    // it is reversed, so the fade goes into the opening.
    CornerOffsets(pts, true, OutwardSide(pts) * (inward ? -1.0f : 1.0f), off);
    const int base = static_cast<int>(vertices_.size());
    const int n = static_cast<int>(pts.size());
    const SDL_Color clear = Transparent(c);
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = pts[static_cast<size_t>(i)], o = off[static_cast<size_t>(i)];
        vertices_.push_back({p, c, {0, 0}});
        vertices_.push_back({Add(p, o.x, o.y), clear, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
}

// Fades each corner from its own colour, so that the edge of a lit shape follows its gradient. It
// needs as many colours as points.
void Painter::Feather(const std::vector<SDL_FPoint>& pts, const std::vector<SDL_Color>& colors) {
    BeginGeometry();
    std::vector<SDL_FPoint>& off = scratchFeather_;
    CornerOffsets(pts, true, OutwardSide(pts), off);
    const int base = static_cast<int>(vertices_.size());
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        vertices_.push_back({pts[k], colors[k], {0, 0}});
        vertices_.push_back({Add(pts[k], off[k].x, off[k].y), Transparent(colors[k]), {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
}

// Draws a line of constant width with a feather along both sides, closed into a loop on request.
// The colours are one per point, or else the first serves all, so the list must not be empty.
void Painter::Strip(const std::vector<SDL_FPoint>& pts, bool closed, float width,
                    const std::vector<SDL_Color>& colors) {
    BeginGeometry();
    const size_t n = pts.size();
    if (n < 2) return;
    CornerOffsets(pts, closed, 1.0f, scratchFeather_);
    // A width of 4 puts the four vertices at 3, 2, -2 and -3 times the corner's offset.
    const float half = width * 0.5f;
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        const SDL_Color c = colors.size() == n ? colors[i] : colors.front();
        const SDL_Color clear = Transparent(c);
        const SDL_FPoint p = pts[i], o = scratchFeather_[i];
        // Four vertices across: outer feather, edge, edge, outer feather.
        vertices_.push_back({Add(p, o.x * (half + 1), o.y * (half + 1)), clear, {0, 0}});
        vertices_.push_back({Add(p, o.x * half, o.y * half), c, {0, 0}});
        vertices_.push_back({Add(p, -o.x * half, -o.y * half), c, {0, 0}});
        vertices_.push_back({Add(p, -o.x * (half + 1), -o.y * (half + 1)), clear, {0, 0}});
    }
    // Five points make 4 segments when open and 5 when closed, the last leading back to the first
    // point.
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        int a = base + static_cast<int>(4 * s), b = base + static_cast<int>(4 * ((s + 1) % n));
        // Three quads lie side by side: a fading one, the solid middle and another fading one.
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(), {a + k, b + k, a + k + 1, b + k, b + k + 1, a + k + 1});
    }
}

// Lines waiting in the layer go first: what is drawn keeps its order.
void Painter::BeginGeometry() {
    // Called before vertices are added. Together with the flush of triangles before a line is
    // added, it means that triangles and lines do not wait at the same time.
    if (lines_ && lines_->pending()) lines_->Flush();
}

void Painter::Flush() {
    FlushGeometry();
    if (lines_) lines_->Flush();
}

void Painter::FlushGeometry() {
    // Without triangles, either path draws nothing.
    if (softwareFill_)
        FlushInRuns();
    else if (!indices_.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    // Both go together, since the indices count from the start of the vertices.
    vertices_.clear();
    indices_.clear();
}

// SDL's software renderer blends each triangle through a temporary surface the size of its
// bounds, but writes an opaque one straight in: the triangles go in runs of one kind, in their
// order, and an opaque run without blending (which gives the same pixels).
void Painter::FlushInRuns() {
    // One translucent corner is enough to need blending, as the alpha runs across the triangle.
    const auto opaque = [this](size_t t) {
        return vertices_[indices_[t]].color.a == 255 && vertices_[indices_[t + 1]].color.a == 255 &&
               vertices_[indices_[t + 2]].color.a == 255;
    };
    const size_t count = indices_.size() - indices_.size() % 3;
    size_t start = 0;
    while (start < count) {
        const bool kind = opaque(start);
        size_t end = start + 3;
        // Opaque, opaque, translucent, opaque makes three calls. Gathering the opaque ones
        // together would save one but change what covers what.
        while (end < count && opaque(end) == kind)
            end += 3;
        SDL_SetRenderDrawBlendMode(renderer_, kind ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The whole vertex array is passed for a run, because its indices count from the start of
        // the batch.
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data() + start, static_cast<int>(end - start));
        start = end;
    }
    // Draw sets blending once and counts on it for the rest of the list, so an opaque last run
    // must not leave it off.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace cf::sdl
