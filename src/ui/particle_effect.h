#pragma once
// A particle effect that cleans up after itself: on its first frame it puts its particles on
// their sorting layer, and (unless told to stay) destroys its object once the system's duration
// and the particles' lifetime have passed in game time. An effect without a parent goes under
// the board's container "Slots", so it leaves with the board.

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class ParticleSystem;

class ParticleEffect : public Component {
  public:
    Ref<ParticleSystem> ps;
    std::string sortingLayer;  // empty: the system's own
    int sortingOrder = 0;
    bool killAfterLifetime = true;

    void Configure(const Props& p) override;

  protected:
    void Start() override;

  private:
    Routine KillLater(float seconds);
};

}  // namespace cf
