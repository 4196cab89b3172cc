/*
 * Reads a sorting layer, an order and a renderer kind from props and writes them to the matching
 * renderer on the same object. Configure stores and checks the values; Refresh, which Start calls,
 * picks the renderer by kind and applies them. A field changed after Start reaches the renderer
 * when Refresh is called again.
 */
#include "ui/set_sorting_layer.h"

#include "platform/particles.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/scene_object.h"

namespace cf {

void SetSortingLayer::Configure(const Props& p) {
    p.CheckKnown({"type", "sortingLayerName", "sortingOrder", "comment"});
    const std::string t = p.String("type", "Mesh");
    if (t == "Mesh")
        type = SortingLayerType::Mesh;
    else if (t == "Particle")
        type = SortingLayerType::Particle;
    else if (t == "Trail")
        type = SortingLayerType::Trail;
    else
        p.Fail("type", "expected Mesh, Particle or Trail, got '" + t + "'");
    // The field's present value is the default, so an absent key keeps it, and the kept name is
    // checked below as well.
    sortingLayerName = p.String("sortingLayerName", sortingLayerName);
    if (SortingLayer::IndexOf(sortingLayerName) < 0)
        p.Fail("sortingLayerName", "unknown sorting layer '" + sortingLayerName + "'");
    sortingOrder = p.Int("sortingOrder", sortingOrder);
}

void SetSortingLayer::Refresh() {
    Renderer* r = nullptr;
    switch (type) {
        case SortingLayerType::Mesh:
            r = GetComponent<SpriteRenderer>();
            // The sprite wins when an object carries both.
            if (!r) r = GetComponent<TextRenderer>();
            break;
        case SortingLayerType::Particle:
            r = GetComponent<ParticleSystem>();
            break;
        case SortingLayerType::Trail:
            r = GetComponent<LineRenderer>();
            break;
    }
    if (!r) return;
    r->SetSortingLayer(sortingLayerName);
    r->SetSortingOrder(sortingOrder);
}

}  // namespace cf
