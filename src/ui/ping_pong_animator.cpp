/*
 * Steps one of two clips forward by hand each frame and swaps to the other on a hit, with `to`
 * deciding which one runs.
 */
#include "ui/ping_pong_animator.h"

#include "platform/animation.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

void PingPongAnimator::Configure(const Props& p) {
    p.CheckKnown({"ping", "pong", "comment"});
    ping = p.String("ping", ping);
    pong = p.String("pong", pong);
}

void PingPongAnimator::Awake() {
    anim = GetComponent<Animation>();
    to = "pong";
    if (!anim) return;
    // Standing at the end of pong makes AtEnd true, so the first Hit is accepted.
    anim->SetTime(pong, anim->Length(pong));
    anim->Sample(pong);
}

void PingPongAnimator::Update() {
    if (!anim) return;
    const std::string& clip = Current();
    if (!anim->AtEnd(clip))
        anim->Advance(clip, Time::unscaledDeltaTime());
    else if (anim->isPlaying())
        anim->Stop();
}

void PingPongAnimator::Hit() {
    if (!anim || !anim->AtEnd(Current())) return;  // a hit mid-clip is ignored
    to = to == "pong" ? "ping" : "pong";
    // The clip may still stand at its end from an earlier run, and would then count as finished at
    // once.
    anim->SetTime(Current(), 0);
    anim->Sample(Current());
}

}  // namespace cf
