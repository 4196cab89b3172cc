/*
 * Places the visible children of a row side by side by measuring what they draw. DrawnSpan walks
 * an object and its descendants, merges their spans and converts them to the parent's units.
 * CentreRow goes over these spans twice, first to total the width and then to place each child
 * from the left.
 */
#include "ui/row_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/text_metrics.h"

namespace cf {

namespace {

// The span of what `o`'s own renderers draw, around its origin, in its own units.
std::optional<Span> OwnSpan(const SceneObject& o) {
    // Left unset until something draws; starting at 0 to 0 would pull the origin into the span of
    // content lying wholly to one side.
    std::optional<Span> span;
    auto add = [&span](float left, float right) {
        span = span ? Span{std::min(span->left, left), std::max(span->right, right)}
                    : Span{left, right};
    };
    for (const Renderer* r : o.GetComponents<Renderer>()) {
        if (!r->enabled() || !r->visible()) continue;
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(r)) {
            // A negative width would swap the two ends, hence the absolute value.
            const float half = std::fabs(s->size().x) / 2;
            add(s->offset().x - half, s->offset().x + half);
        } else if (const auto* t = dynamic_cast<const TextRenderer*>(r)) {
            if (t->text().empty()) continue;
            const float w = TextWidth(t->text(), t->fontSize(), t->bold());
            switch (t->align()) {
                case TextAlign::Left:
                    add(0, w);
                    break;
                case TextAlign::Right:
                    add(-w, 0);
                    break;
                default:
                    add(-w / 2, w / 2);
                    break;
            }
        }
    }
    return span;
}

}  // namespace

std::optional<Span> DrawnSpan(const SceneObject& o) {
    // An inactive object hides its whole branch, so its children are not measured.
    if (!o.activeSelf()) return std::nullopt;
    std::optional<Span> span = OwnSpan(o);
    for (const SceneObject* child : o.children())
        if (std::optional<Span> c = DrawnSpan(*child))
            span = span ? Span{std::min(span->left, c->left), std::max(span->right, c->right)} : *c;
    if (!span) return std::nullopt;
    const float scale = o.localScale().x, x = o.localPosition().x;
    const float a = x + span->left * scale, b = x + span->right * scale;
    // A negative scale mirrors the span: 1 to 3 at scale -1 and x 0 gives a = -1 and b = -3, put
    // back in order as -3 to -1.
    return Span{std::min(a, b), std::max(a, b)};
}

void CentreRow(SceneObject& row, float gap) {
    std::vector<std::pair<SceneObject*, Span>> shown;
    float width = 0;
    for (SceneObject* child : row.children())
        if (std::optional<Span> span = DrawnSpan(*child)) {
            // The gap counts only between neighbours: spans of 2 and 4 with a gap of 1 make 7, so
            // placing starts at -3.5.
            width += span->width() + (shown.empty() ? 0 : gap);
            shown.emplace_back(child, *span);
        }
    float at = -width / 2;
    for (auto& [child, span] : shown) {
        const Vec3 p = child->localPosition();
        // The child's origin stands where its span starts plus its reach to the left of it.
        child->SetLocalPosition({at + (p.x - span.left), p.y, p.z});
        // In that example the second span starts at -3.5 + 2 + 1 = -0.5 and ends at 3.5, mirroring
        // the start.
        at += span.width() + gap;
    }
}

}  // namespace cf
