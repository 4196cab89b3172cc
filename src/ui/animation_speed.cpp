#include "ui/animation_speed.h"

#include "platform/animation.h"
#include "platform/props.h"
#include "platform/scene_object.h"

namespace cf {

void AnimationSpeed::Configure(const Props& p) {
    p.CheckKnown({"speed", "offset", "realTimeScale", "comment"});
    speed = p.Float("speed", speed);
    offset = p.Float("offset", offset);
    realTimeScale = p.Bool("realTimeScale", realTimeScale);
}

void AnimationSpeed::Start() {
    anim = GetComponent<Animation>();
    if (!anim) return;
    state = anim->defaultClip();
    if (state.empty()) return;
    anim->SetSpeed(state, speed);
    anim->SetTime(state, offset * anim->Length(state));
    // On real time the animation itself steps the clip by the unscaled frame time; stepping it
    // here as well would run it twice as fast.
    if (realTimeScale) anim->SetUnscaled(true);
    anim->Sample(state);
}

}  // namespace cf
