/*
 * Watches the session each frame and turns it into one whole number, the moves or seconds left, or
 * -1 when no level is being played. Crossing the threshold switches the box's colour; a change of
 * the number below it starts a pulse, which then runs out on unscaled time.
 */
#include "ui/limit_warning.h"

#include <cmath>

#include "board/level_profile.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "session/session_assistant.h"

namespace cf {

void LimitWarning::Configure(const Props& p) {
    p.CheckKnown({"moves", "seconds", "color"});
    moves = p.Int("moves", moves);
    seconds = p.Int("seconds", seconds);
    warningColor = p.Colour("color", warningColor);
}

void LimitWarning::Awake() {
    box_ = GetComponent<SpriteRenderer>();
    if (box_) normal_ = box_->color();
    restScale_ = gameObject().localScale();
}

void LimitWarning::OnDisable() {
    Show(false);
    shownLeft_ = -1;
    pulse_ = 0;
    gameObject().SetLocalScale(restScale_);
}

void LimitWarning::Show(bool warning) {
    warning_ = warning;
    if (box_) box_->SetColor(warning ? warningColor : normal_);
}

void LimitWarning::Update() {
    const SessionAssistant& s = Require(session_.get(), "SessionAssistant");
    int left = -1;
    bool near = false;
    if (s.isPlaying()) {
        if (LevelProfile::InPlay().limitation == Limitation::Moves) {
            left = s.movesCount;
            near = left > 0 && left <= moves;
        } else {
            // Rounded up, so 9.2 seconds count as 10 and 0 comes only when the time is gone; at 0
            // the warning ends.
            left = static_cast<int>(std::ceil(s.timeLeft));
            near = left > 0 && left <= seconds;
        }
    }
    if (near != warning_) Show(near);
    if (near && left != shownLeft_) pulse_ = kPulseSeconds;
    shownLeft_ = left;
    if (pulse_ <= 0) return;
    pulse_ = std::max(0.0f, pulse_ - Time::unscaledDeltaTime());
    // The sine goes from 0 to 1 and back as the pulse runs out: with 0.175 of 0.35 seconds left, k
    // is 1.12. The clamp to 0 above makes the last step land on the resting scale.
    const float k = 1 + kPulseScale * std::sin(kPi * (1 - pulse_ / kPulseSeconds));
    gameObject().SetLocalScale({restScale_.x * k, restScale_.y * k, restScale_.z});
}

}  // namespace cf
