#pragma once
// A light shake of the board camera on the largest blasts: two powerups swapped together, a
// colour bomb going off. It moves only the drawn view (Camera::viewOffset), never the camera's
// place, so taps and swipes land where they would without it. It draws nothing at random, not
// even from the looks-only stream: the colour goal's chips take their flight speed from that
// stream, and when they land counts towards the goal, so a draw here would move the play. The
// play is the same with it or without it.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class Camera;

class CameraShake : public Component {
  public:
    static constexpr float kSeconds = 0.4f;
    // The farthest the view moves, in world units (a cell is 0.7).
    static constexpr float kAmplitude = 0.08f;

    // Starts a shake at full strength (a running one starts again), along an axis turned a
    // golden angle from the last one's.
    void Shake();
    bool shaking() const { return left_ > 0; }

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    // Mixes and colour bombs set off so far in this world: a rise is a new blast.
    static int Blasts();
    void Apply(Vec2 offset);

    Ref<Camera> cam_;
    int seen_ = 0;
    float left_ = 0;   // seconds of the shake still to run
    float angle_ = 0;  // of its main axis, in radians
};

}  // namespace cf
