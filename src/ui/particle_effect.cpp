/*
 * Sets up a particle effect once at its start and, by default, times its removal with a coroutine.
 */
#include "ui/particle_effect.h"

#include "platform/particles.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

void ParticleEffect::Configure(const Props& p) {
    p.CheckKnown({"sortingLayer", "sortingOrder", "killAfterLifetime", "comment"});
    sortingLayer = p.String("sortingLayer", sortingLayer);
    // An unknown layer fails while the data is read, before any effect tries to use it.
    if (!sortingLayer.empty() && SortingLayer::IndexOf(sortingLayer) < 0)
        p.Fail("sortingLayer", "unknown sorting layer '" + sortingLayer + "'");
    sortingOrder = p.Int("sortingOrder", sortingOrder);
    killAfterLifetime = p.Bool("killAfterLifetime", killAfterLifetime);
}

void ParticleEffect::Start() {
    // An assigned system comes first, then one on this object, then one among its children. With
    // none, no removal is scheduled.
    if (!ps) ps = GetComponent<ParticleSystem>();
    if (!ps) ps = gameObject().GetComponentInChildren<ParticleSystem>();
    if (ps) {
        if (!sortingLayer.empty()) ps->SetSortingLayer(sortingLayer);
        ps->SetSortingOrder(sortingOrder);
        // A particle emitted at the very end still needs its lifetime: duration 1 and lifetime 0.5
        // give a wait of 1.5 seconds.
        if (killAfterLifetime) StartRoutine(KillLater(ps->duration() + ps->startLifetime()));
    }
    if (!gameObject().parent())
        if (SceneObject* slots = world().Find("Slots")) gameObject().SetParent(slots);
}

Routine ParticleEffect::KillLater(float seconds) {
    co_await WaitSeconds(seconds);
    world().Destroy(&gameObject());
}

}  // namespace cf
