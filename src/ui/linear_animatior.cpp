#include "ui/linear_animatior.h"

#include <cmath>

#include "platform/props.h"
#include "platform/world.h"

namespace cf {

void LinearAnimatior::Configure(const Props& p) {
    p.CheckKnown({"rotZ", "rotZampl", "rotZfreq", "rotZphase", "rotZvelocity", "sizeX", "sizeXampl",
                  "sizeXfreq", "sizeY", "sizeYampl", "sizeYfreq", "posX", "posXampl", "posXfreq",
                  "posY", "posYampl", "posYfreq", "duration", "comment"});
    rotZ = p.Bool("rotZ", rotZ);
    rotZampl = p.Float("rotZampl", rotZampl);
    rotZfreq = p.Float("rotZfreq", rotZfreq);
    rotZphase = p.Float("rotZphase", rotZphase);
    rotZvelocity = p.Float("rotZvelocity", rotZvelocity);
    sizeX = p.Bool("sizeX", sizeX);
    sizeXampl = p.Float("sizeXampl", sizeXampl);
    sizeXfreq = p.Float("sizeXfreq", sizeXfreq);
    sizeY = p.Bool("sizeY", sizeY);
    sizeYampl = p.Float("sizeYampl", sizeYampl);
    sizeYfreq = p.Float("sizeYfreq", sizeYfreq);
    posX = p.Bool("posX", posX);
    posXampl = p.Float("posXampl", posXampl);
    posXfreq = p.Float("posXfreq", posXfreq);
    posY = p.Bool("posY", posY);
    posYampl = p.Float("posYampl", posYampl);
    posYfreq = p.Float("posYfreq", posYfreq);
    duration = p.Float("duration", duration);
    if (duration < 0) p.Fail("duration", "must not be negative");
}

void LinearAnimatior::Recalculate() {
    SceneObject& o = gameObject();
    sizeXoffset = o.localScale().x;
    sizeYoffset = o.localScale().y;
    rotZoffset = o.localRotation();
    posXoffset = o.localPosition().x;
    posYoffset = o.localPosition().y;
}

void LinearAnimatior::Update() {
    time_ += Time::unscaledDeltaTime();
    const bool over = duration > 0 && time_ >= duration;
    // The last pose is the centre (time 0 of every swing, the turn kept where it ended).
    const float T = over ? 0 : time_;
    if (over && rotZ) rotZoffset += rotZvelocity * duration;
    SceneObject& o = gameObject();
    if (rotZ)
        o.SetLocalRotation(rotZoffset + std::sin(rotZfreq * (rotZphase + T)) * rotZampl +
                           rotZvelocity * T);
    if (sizeX || sizeY) {
        z = o.localScale();
        if (sizeX) z.x = sizeXoffset + std::sin(sizeXfreq * T) * sizeXampl;
        if (sizeY) z.y = sizeYoffset + std::sin(sizeYfreq * T) * sizeYampl;
        o.SetLocalScale(z);
    }
    if (posX || posY) {
        z = o.localPosition();
        if (posX) z.x = posXoffset + std::sin(posXfreq * T) * posXampl;
        if (posY) z.y = posYoffset + std::sin(posYfreq * T) * posYampl;
        o.SetLocalPosition(z);
    }
    if (over) SetEnabled(false);
}

}  // namespace cf
