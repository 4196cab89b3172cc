/*
 * Draws a jagged line between two objects and keeps it attached to them from frame to frame.
 * CreateLightning fills in a template instance and calls Setup, which sizes `bendPoint` and the
 * line together; Update then copies the ends' positions and redraws. Remove hands over to FadeOut,
 * whose `destroing` flag freezes `a` and `b` until the object is destroyed.
 */
#include "chips/lightning.h"

#include <algorithm>

#include "board/content_assistant.h"
#include "platform/animation.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

void Lightning::Configure(const Props& p) {
    p.CheckKnown({"bend", "frequency", "sortingLayer", "sortingOrder"});
    bend = p.Int("bend", bend);
    frequency = p.Float("frequency", frequency);
    sortingLayer = p.String("sortingLayer", sortingLayer);
    sortingOrder = p.Int("sortingOrder", sortingOrder);
    if (bend < 0) p.Fail("bend", "must be 0 or more");
    // Draw divides by the frequency, so zero is refused here; the negated test also refuses NaN.
    if (!(frequency > 0)) p.Fail("frequency", "must be above 0");
    if (SortingLayer::IndexOf(sortingLayer) < 0)
        p.Fail("sortingLayer", "unknown layer '" + sortingLayer + "'");
}

void Lightning::Awake() {
    line = GetComponent<LineRenderer>();
    anim_ = GetComponent<Animation>();
    Setup();
}

Lightning* Lightning::CreateLightning(int bend, SceneObject* start, SceneObject* end, Color color) {
    SceneObject& o = ContentAssistant::GetItemOf("Lightning", start ? start->position() : Vec3{});
    Lightning* l = o.GetComponent<Lightning>();
    if (!l) {
        // The useless instance goes before the throw, so a bad template leaves no object behind on
        // the board.
        World::Current().DestroyImmediate(&o);
        throw DataError("content: template 'Lightning' has no Lightning component");
    }
    l->bend = std::max(bend, 0);
    l->start = start;
    l->end = end;
    l->color = color;
    l->Setup();
    if (start && end) {
        l->a = start->position();
        l->b = end->position();
    }
    l->Draw();
    return l;
}

void Lightning::Setup() {
    bendPoint.assign(static_cast<size_t>(std::max(bend, 0)), Vec3{});
    if (LineRenderer* l = line.get()) {
        l->SetColors(color, color);
        // The two ends come on top of the bend points: bend 2 gives 4 positions, and bend 0 a
        // straight line.
        l->SetPositionCount(bend + 2);
        l->SetSortingLayer(sortingLayer);
        l->SetSortingOrder(sortingOrder);
    }
    SceneObject* slots = world().Find("Slots");
    if (slots && !slots->destroyPending() && gameObject().parent() != slots)
        gameObject().SetParent(slots, true);
}

void Lightning::Update() {
    SceneObject* s = start.get();
    SceneObject* e = end.get();
    if (!s || !e || !s->activeInHierarchy() || !e->activeInHierarchy()) {
        Remove();
        return;
    }
    if (!destroing) {
        a = s->position();
        b = e->position();
    }
    Draw();
}

void Lightning::Draw() {
    distance = (a - b).magnitude();
    const float now = Time::time();
    // A frequency of 20 gives new offsets after 0.05 seconds; in between, the old ones are reused
    // while the ends may move.
    if (now > lastTime + 1 / frequency) {
        lastTime = now;
        // Looks only: the jitter never touches the game's random stream.
        Random& r = world().fxRandom();
        for (Vec3& p : bendPoint)
            p = {distance * (2 * r.Value() - 1) * 0.1f, distance * (2 * r.Value() - 1) * 0.1f, 0};
    }
    LineRenderer* l = line.get();
    if (!l) return;
    l->SetPosition(0, a);
    // With bend 2 the inner points sit at 1/3 and 2/3 of the way, each shifted by its own offset.
    for (int i = 1; i <= bend; ++i)
        l->SetPosition(i, LerpUnclamped(a, b, static_cast<float>(i) / (bend + 1)) +
                              bendPoint[static_cast<size_t>(i - 1)]);
    l->SetPosition(bend + 1, b);
}

void Lightning::Remove() {
    if (destroing) return;
    StartRoutine(FadeOut());
}

// Lets a clip that is already playing finish before the fade starts. The clip is tested again
// after each frame because the animation may disappear during the wait; without a fade clip the
// object is destroyed straight away.
Routine Lightning::FadeOut() {
    destroing = true;
    Ref<Animation> clip = anim_;
    while (clip && clip->isPlaying())
        co_await NextFrame();
    if (clip && clip->Play("LightningFadeOut"))
        while (clip && clip->IsPlaying("LightningFadeOut"))
            co_await NextFrame();
    world().Destroy(&gameObject());
}

}  // namespace cf
