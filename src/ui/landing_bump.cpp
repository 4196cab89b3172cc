#include "ui/landing_bump.h"

#include <cmath>

#include "platform/animation.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

namespace {

bool Near(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

// The squash over the bump's length, t in 0..1: out, back past rest, and settle.
float Squash(float t) {
    return std::exp(-4 * t) * std::sin(t * 3 * kPi) * (1 - t);
}

}  // namespace

void LandingBump::Configure(const Props& p) {
    p.CheckKnown({"amount", "length", "comment"});
    Settings s;
    s.amount = p.Float("amount", s.amount);
    s.length = p.Float("length", s.length);
    if (s.amount < 0 || s.amount > 0.5f) p.Fail("amount", "must lie in 0..0.5");
    if (s.length <= 0) p.Fail("length", "must be above 0");
    settings_.Set(s);
}

void LandingBump::ConfigureLike(const Component& configured) {
    settings_.ShareFrom(static_cast<const LandingBump&>(configured).settings_);
}

bool LandingBump::OnMessage(std::string_view name, const std::any&) {
    if (name != "OnHit") return false;
    const Vec3 s = gameObject().localScale();
    const Animation* anim = GetComponent<Animation>();
    // Only a chip at its normal size with no clip of its own wobbles.
    if (!Near(s, {1, 1, s.z}) || (anim && anim->isPlaying())) return false;
    time_ = 0;
    set_ = s;
    Wake();
    return false;  // others may listen to the landing too
}

void LandingBump::Update() {
    if (time_ < 0) return Sleep();  // until the next landing
    SceneObject& o = gameObject();
    if (!Near(o.localScale(), set_)) {  // someone else took the scale over
        time_ = -1;
        return;
    }
    time_ += Time::deltaTime();
    const float t = std::min(time_ / settings().length, 1.0f);
    const float k = settings().amount * Squash(t);
    set_ = {1 + k, 1 - k, o.localScale().z};
    o.SetLocalScale(set_);
    if (t >= 1) time_ = -1;
}

}  // namespace cf
