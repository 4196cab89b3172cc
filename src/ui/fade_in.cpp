#include "ui/fade_in.h"

#include <algorithm>

#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

void FadeIn::Configure(const Props& p) {
    p.CheckKnown({"seconds", "comment"});
    seconds = p.Float("seconds", seconds);
    if (seconds <= 0) p.Fail("seconds", "must be above 0");
}

void FadeIn::Awake() {
    for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true))
        faded_.push_back({Ref<Renderer>(r), r->alpha(), 0});
    time_ = 0;
    Apply(0);
}

void FadeIn::Update() {
    if (time_ < 0) return;
    time_ += Time::deltaTime();
    Apply(std::min(time_ / seconds, 1.0f));
    if (time_ >= seconds) {
        time_ = -1;
        faded_.clear();
        world().Destroy(this);  // done for good: a board's worth of chips need not be asked again
    }
}

void FadeIn::Apply(float share) {
    for (Faded& f : faded_) {
        Renderer* r = f.renderer.get();
        if (!r) continue;
        if (share > 0 && r->alpha() != f.set) {  // a clip or the game owns it now
            f.renderer.reset();
            continue;
        }
        f.set = share >= 1 ? f.alpha : f.alpha * share;
        r->SetAlpha(f.set);
    }
}

}  // namespace cf
