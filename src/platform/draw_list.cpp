/*
 * Turns the scene's renderers into sorted lists of plain draw items, one list per camera and a
 * last one for the interface canvases. Each build gathers the active clips once, walks the
 * renderers, skips those the list does not show, and has AddRenderer make items from the rest.
 * Finish then sorts the items into the list. Line points and clip rects stay in vectors of the
 * list and items refer to them by index, so sorting does not disturb them.
 */
#include "platform/draw_list.h"

#include <algorithm>

#include "platform/clip_rect.h"
#include "platform/particles.h"
#include "platform/world.h"

namespace cf {

namespace {

struct Sorted {
    int canvas;
    DrawItem item;
};

// The clips that take part in this list, with their rects in world space: few (a board, a
// panel), so an object's ancestors are matched against them by a plain scan.
class Clips {
  public:
    explicit Clips(World& world) {
        for (ClipRect* c : world.FindAll<ClipRect>())
            if (c->isActiveAndEnabled()) all_.push_back({&c->gameObject(), c, c->WorldRects()});
    }
    // Cuts `item` to the clips of `o` on its layer; the rects of a clip of several go into the
    // list's clip parts, shared with the item before when it has the same.
    void Apply(const SceneObject& o, DrawItem& item, DrawList& list) const {
        if (all_.empty()) return;
        bool clipped = false;
        // The walk starts at the object itself, so a clip on the renderer's own object cuts it
        // too. Each further clip on the way up narrows the region, so nested clips show only what
        // all of them allow.
        for (const SceneObject* s = &o; s; s = s->parent())
            for (const Entry& e : all_)
                if (e.object == s && e.clip->Clips(item.layer)) {
                    if (clipped)
                        Meet(region_, e.rects);
                    else
                        region_ = e.rects;
                    clipped = true;
                }
        if (!clipped) return;
        item.clipped = true;
        // A region cut down to nothing still counts as clipped: the item stays in the list with an
        // empty clip and no parts.
        if (region_.size() <= 1) {
            item.clip = region_.empty() ? Rect{} : region_.front();  // empty: nothing shows
            return;
        }
        item.clip = region_.front();
        for (const Rect& r : region_)
            item.clip = Bounds(item.clip, r);
        const size_t n = region_.size();
        const auto& parts = list.clipParts;
        // The count is compared first: it starts at 0 and n is at least 2 here, so std::equal
        // reads only parts already stored. Ten items in a row under the same two-rect clip add two
        // parts, not twenty.
        if (!(lastCount_ == n &&
              std::equal(region_.begin(), region_.end(), parts.begin() + lastFirst_))) {
            lastFirst_ = parts.size();
            lastCount_ = n;
            list.clipParts.insert(list.clipParts.end(), region_.begin(), region_.end());
        }
        item.firstClipPart = lastFirst_;
        item.clipPartCount = n;
    }

  private:
    struct Entry {
        const SceneObject* object;
        const ClipRect* clip;
        std::vector<Rect> rects;
    };
    // What lies both in `region` and in `rects`, kept in `region`; pieces that vanish go.
    void Meet(std::vector<Rect>& region, const std::vector<Rect>& rects) const {
        // Every pair is cut, so two rects met with three give up to six pieces. Pairs that merely
        // touch have no width or height and are dropped.
        met_.clear();
        for (const Rect& a : region)
            for (const Rect& b : rects) {
                const Rect r = Intersect(a, b);
                if (r.width() > 0 && r.height() > 0) met_.push_back(r);
            }
        region.swap(met_);
    }
    std::vector<Entry> all_;
    // Scratch of the item at hand, kept between items to spare allocations.
    mutable std::vector<Rect> region_, met_;
    // Where the last stored run of parts begins and its length. These index into one list's clip
    // parts, so a Clips must not serve two lists.
    mutable size_t lastFirst_ = 0, lastCount_ = 0;
};

void AddRenderer(const Renderer& r, const Clips& clips, DrawList& list, std::vector<Sorted>& out,
                 int canvas) {
    const SceneObject& o = r.gameObject();
    // Outlines, glyphs and particles have colours of their own, so they take only the renderer's
    // tint and alpha, not its final colour.
    Color tintAlpha = r.tint();
    tintAlpha.a *= r.alpha();
    DrawItem base;
    base.layer = r.sortingLayer();
    base.order = r.sortingOrder();
    base.source = &r;
    base.position = o.position().xy();
    base.rotation = o.rotation();
    Vec3 s = o.lossyScale();
    base.scale = {s.x, s.y};
    base.color = r.finalColor();
    clips.Apply(o, base, list);

    if (auto* sp = dynamic_cast<const SpriteRenderer*>(&r)) {
        DrawItem it = base;
        it.kind = DrawKind::Sprite;
        it.position = o.TransformPoint(Vec3(sp->offset())).xy();
        it.shape = sp->shape();
        it.size = sp->size();
        it.hasOutline = sp->hasOutline();
        it.outline = sp->outline() * tintAlpha;
        it.outlineWidth = sp->outlineWidth();
        it.glyph = sp->glyph();
        it.glyphColor = sp->glyphColor() * tintAlpha;
        out.push_back({canvas, std::move(it)});
    } else if (auto* tx = dynamic_cast<const TextRenderer*>(&r)) {
        if (tx->text().empty()) return;
        DrawItem it = base;
        it.kind = DrawKind::Text;
        it.text = tx->text();
        it.fontSize = tx->fontSize();
        it.align = tx->align();
        it.bold = tx->bold();
        out.push_back({canvas, std::move(it)});
    } else if (auto* ln = dynamic_cast<const LineRenderer*>(&r)) {
        // Leaving before any point is appended keeps the points of an undrawn line out of the
        // list.
        if (ln->positionCount() < 2) return;
        DrawItem it = base;
        it.kind = DrawKind::Line;
        it.firstPoint = list.points.size();
        it.pointCount = ln->positions().size();
        for (Vec3 p : ln->positions())
            list.points.push_back(p.xy());
        it.width = ln->width();
        Color k = r.finalColor();
        it.startColor = ln->startColor() * k;
        it.endColor = ln->endColor() * k;
        out.push_back({canvas, std::move(it)});
    } else if (auto* ps = dynamic_cast<const ParticleSystem*>(&r)) {
        for (const Particle& q : ps->particles()) {
            DrawItem it = base;
            it.kind = DrawKind::Particle;
            it.position = q.position;
            it.rotation = 0;
            it.scale = {1, 1};
            it.shape = ps->shape();
            it.size = {q.size, q.size};
            it.color = q.color * tintAlpha;
            out.push_back({canvas, std::move(it)});
        }
    }
}

void Finish(DrawList& list, std::vector<Sorted>& items) {
    // Canvas order outranks layer: an item of canvas order 0 on layer 5 comes before one of canvas
    // order 1 on layer 2. The sort must be stable, as full ties keep the order in which the
    // renderers were found.
    std::stable_sort(items.begin(), items.end(), [](const Sorted& a, const Sorted& b) {
        if (a.canvas != b.canvas) return a.canvas < b.canvas;
        if (a.item.layer != b.item.layer) return a.item.layer < b.item.layer;
        return a.item.order < b.item.order;
    });
    list.items.reserve(items.size());
    for (auto& s : items)
        list.items.push_back(std::move(s.item));
}

}  // namespace

DrawList BuildDrawList(World& world, const Camera& camera) {
    DrawList list;
    list.view = camera.drawnRect();
    list.pixelsPerUnit = camera.pixelsPerUnit();
    list.background = camera.background();
    list.clear = camera.clear();
    std::vector<Sorted> items;
    const Clips clips(world);
    for (Renderer* r : world.FindAll<Renderer>()) {
        if (!r->enabled() || !r->visible() || !camera.Draws(r->sortingLayer())) continue;
        // Only the presence of a canvas counts: objects under a disabled one are skipped here and
        // in the screen list, so disabling a canvas hides them instead of handing them to the
        // cameras.
        if (ScreenSpace::CanvasOf(r->gameObject())) continue;
        AddRenderer(*r, clips, list, items, 0);
    }
    Finish(list, items);
    return list;
}

DrawList BuildScreenDrawList(World& world) {
    DrawList list;
    list.screenSpace = true;
    const Screen& s = world.screen();
    list.view = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    list.pixelsPerUnit = 1;
    list.background = Color::clear();
    // The canvases go over what the cameras drew, so this list must not wipe it.
    list.clear = false;
    std::vector<Sorted> items;
    const Clips clips(world);
    for (Renderer* r : world.FindAll<Renderer>()) {
        if (!r->enabled() || !r->visible()) continue;
        ScreenSpace* canvas = ScreenSpace::CanvasOf(r->gameObject());
        if (!canvas || !canvas->enabled()) continue;
        AddRenderer(*r, clips, list, items, canvas->sortingOrder());
    }
    Finish(list, items);
    return list;
}

std::vector<DrawList> BuildFrame(World& world) {
    std::vector<DrawList> frame;
    for (Camera* cam : Camera::AllInDrawOrder(world))
        frame.push_back(BuildDrawList(world, *cam));
    // Added even when no canvas shows anything, so the last list of a frame is the screen's.
    frame.push_back(BuildScreenDrawList(world));
    return frame;
}

}  // namespace cf
