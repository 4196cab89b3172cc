#pragma once
// The limit's box warns when the level is nearly out of moves or time: at `moves` moves or
// `seconds` seconds left it takes the warning colour and gives a short pulse each time the count
// goes down, then stands still (a resting screen is not redrawn). Looks only: it reads the
// session and changes nothing in it.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/service_handle.h"

namespace cf {

class SessionAssistant;

class LimitWarning : public Component {
  public:
    int moves = 5;
    int seconds = 10;
    Color warningColor{0.75f, 0.22f, 0.17f, 1};
    static constexpr float kPulseSeconds = 0.35f;
    static constexpr float kPulseScale = 0.12f;

    // Reads "moves", "seconds" and "color".
    void Configure(const Props& p) override;
    bool warning() const { return warning_; }

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Show(bool warning);
    ServiceHandle<SessionAssistant> session_;  // read every frame
    Ref<SpriteRenderer> box_;
    Color normal_;
    Vec3 restScale_{1, 1, 1};
    bool warning_ = false;
    int shownLeft_ = -1;
    float pulse_ = 0;  // seconds of the pulse still to run
};

}  // namespace cf
