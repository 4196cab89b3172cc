#pragma once
// Plays an object's default clip at its own speed and from its own offset, and with
// realTimeScale on real time, so it keeps moving while a page has frozen the game.

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class Animation;

class AnimationSpeed : public Component {
  public:
    float speed = 1;
    float offset = 0;  // fraction of the clip
    bool realTimeScale = false;
    Ref<Animation> anim;
    std::string state;  // the clip

    void Configure(const Props& p) override;

  protected:
    void Start() override;
};

}  // namespace cf
