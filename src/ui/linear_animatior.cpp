/*
 * Moves an object by adding sines of the elapsed time to a stored centre pose, so each frame is
 * computed afresh and no error builds up. The centre is taken on Awake and the settings come from
 * a template, another animator or code. Frequencies are in radians per second: 3.14 gives a full
 * swing about every 2 seconds.
 */
#include "ui/linear_animatior.h"

#include <cmath>

#include "platform/props.h"
#include "platform/world.h"

namespace cf {

void LinearAnimatior::Configure(const Props& p) {
    p.CheckKnown({"rotZ", "rotZampl", "rotZfreq", "rotZphase", "rotZvelocity", "sizeX", "sizeXampl",
                  "sizeXfreq", "sizeY", "sizeYampl", "sizeYfreq", "posX", "posXampl", "posXfreq",
                  "posY", "posYampl", "posYfreq", "duration", "comment"});
    // Starts from the defaults, not the current settings, so a key left out never keeps an earlier
    // value. "comment" is accepted above but not read.
    Settings s;
    s.rotZ = p.Bool("rotZ", s.rotZ);
    s.rotZampl = p.Float("rotZampl", s.rotZampl);
    s.rotZfreq = p.Float("rotZfreq", s.rotZfreq);
    s.rotZphase = p.Float("rotZphase", s.rotZphase);
    s.rotZvelocity = p.Float("rotZvelocity", s.rotZvelocity);
    s.sizeX = p.Bool("sizeX", s.sizeX);
    s.sizeXampl = p.Float("sizeXampl", s.sizeXampl);
    s.sizeXfreq = p.Float("sizeXfreq", s.sizeXfreq);
    s.sizeY = p.Bool("sizeY", s.sizeY);
    s.sizeYampl = p.Float("sizeYampl", s.sizeYampl);
    s.sizeYfreq = p.Float("sizeYfreq", s.sizeYfreq);
    s.posX = p.Bool("posX", s.posX);
    s.posXampl = p.Float("posXampl", s.posXampl);
    s.posXfreq = p.Float("posXfreq", s.posXfreq);
    s.posY = p.Bool("posY", s.posY);
    s.posYampl = p.Float("posYampl", s.posYampl);
    s.posYfreq = p.Float("posYfreq", s.posYfreq);
    s.duration = p.Float("duration", s.duration);
    if (s.duration < 0) p.Fail("duration", "must not be negative");
    settings_.Set(s);
}

void LinearAnimatior::ConfigureLike(const Component& configured) {
    // The cast is unchecked: `configured` must be a LinearAnimatior.
    settings_.ShareFrom(static_cast<const LinearAnimatior&>(configured).settings_);
}

// Leaves `time_` running, so the swings go on from where they are in their cycle. Called in
// mid-swing, it makes the displaced pose the new centre.
void LinearAnimatior::Recalculate() {
    SceneObject& o = gameObject();
    sizeXoffset_ = o.localScale().x;
    sizeYoffset_ = o.localScale().y;
    rotZoffset_ = o.localRotation();
    posXoffset_ = o.localPosition().x;
    posYoffset_ = o.localPosition().y;
}

void LinearAnimatior::Update() {
    const Settings& s = settings();
    time_ += Time::unscaledDeltaTime();
    const bool over = s.duration > 0 && time_ >= s.duration;
    // The last pose is the centre (time 0 of every swing, the turn kept where it ended).
    const float T = over ? 0 : time_;
    // Moves the finished turn into the centre, as T is 0 on this last frame: at velocity 90 and
    // duration 2 it adds 180, however far the frame overshot the 2 seconds.
    if (over && s.rotZ) rotZoffset_ += s.rotZvelocity * s.duration;
    SceneObject& o = gameObject();
    if (s.rotZ)
        o.SetLocalRotation(rotZoffset_ + std::sin(s.rotZfreq * (s.rotZphase + T)) * s.rotZampl +
                           s.rotZvelocity * T);
    if (s.sizeX || s.sizeY) {
        // Reads the current scale and replaces only the swinging axes, so the others keep what
        // other code gave them.
        Vec3 z = o.localScale();
        if (s.sizeX) z.x = sizeXoffset_ + std::sin(s.sizeXfreq * T) * s.sizeXampl;
        if (s.sizeY) z.y = sizeYoffset_ + std::sin(s.sizeYfreq * T) * s.sizeYampl;
        o.SetLocalScale(z);
    }
    if (s.posX || s.posY) {
        Vec3 z = o.localPosition();
        if (s.posX) z.x = posXoffset_ + std::sin(s.posXfreq * T) * s.posXampl;
        if (s.posY) z.y = posYoffset_ + std::sin(s.posYfreq * T) * s.posYampl;
        o.SetLocalPosition(z);
    }
    // Comes last, so that the closing pose is written before the updates stop.
    if (over) SetEnabled(false);
}

}  // namespace cf
