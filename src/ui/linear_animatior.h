#pragma once
// Sine-wave motion on real time: rotation, scale and position of the object swing around the
// values they had when it was created (or at the last Recalculate), each axis on its own. With a
// `duration`, the swings end after that many seconds back at their centre, so that a board at
// rest stops changing on screen (and the window stops drawing it).

#include "platform/component.h"
#include "platform/math.h"

namespace cf {

class LinearAnimatior : public Component {
  public:
    bool rotZ = false;
    float rotZampl = 0, rotZfreq = 0, rotZoffset = 0, rotZphase = 0, rotZvelocity = 0;
    bool sizeX = false;
    float sizeXampl = 0, sizeXfreq = 0, sizeXoffset = 0;
    bool sizeY = false;
    float sizeYampl = 0, sizeYfreq = 0, sizeYoffset = 0;
    bool posX = false;
    float posXampl = 0, posXfreq = 0, posXoffset = 0;
    bool posY = false;
    float posYampl = 0, posYfreq = 0, posYoffset = 0;
    float duration = 0;  // unscaled seconds of swinging; 0 swings for ever
    Vec3 z;              // scratch

    void Configure(const Props& p) override;
    // Takes the object's current pose as the centre of the swings.
    void Recalculate();

  protected:
    void Awake() override { Recalculate(); }
    void Update() override;

  private:
    float time_ = 0;  // unscaled seconds since start
};

}  // namespace cf
