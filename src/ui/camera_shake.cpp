#include "ui/camera_shake.h"

#include <cmath>
#include <string_view>

#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/world.h"
#include "session/play_tally.h"

namespace cf {

namespace {
// Two frequencies on two axes, so the view wobbles rather than swings on one line.
constexpr float kMainHz = 17, kCrossHz = 23;
constexpr float kGoldenAngle = 2.39996323f;
// The powerups whose blast shakes the view, beside every mix.
constexpr std::string_view kBigBlasts[] = {"ColorBomb", "UltraColorBomb"};
}  // namespace

int CameraShake::Blasts() {
    const PlayTally& t = PlayTally::Current();
    int blasts = t.mixes;
    // Looked up without adding names: the tally's maps go into the simulator's records.
    for (std::string_view bomb : kBigBlasts)
        if (auto it = t.setOff.find(bomb); it != t.setOff.end()) blasts += it->second;
    return blasts;
}

void CameraShake::Awake() {
    cam_ = GetComponent<Camera>();
    seen_ = Blasts();
}

void CameraShake::OnDisable() {
    left_ = 0;
    Apply({});
}

void CameraShake::Shake() {
    left_ = kSeconds;
    angle_ = std::fmod(angle_ + kGoldenAngle, 2 * kPi);
}

void CameraShake::Apply(Vec2 offset) {
    if (Camera* c = cam_.get()) c->SetViewOffset(offset);
}

void CameraShake::Update() {
    if (const int blasts = Blasts(); blasts != seen_) {
        if (blasts > seen_) Shake();
        seen_ = blasts;
    }
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime());
    if (left_ <= 0) {
        Apply({});
        return;
    }
    // Strongest at the blast, fading to nothing: |offset| <= kAmplitude x the envelope.
    const float t = kSeconds - left_;
    const float fade = left_ / kSeconds;
    const float envelope = kAmplitude * fade * fade;
    const float along = 0.8f * std::sin(2 * kPi * kMainHz * t);
    const float across = 0.6f * std::sin(2 * kPi * kCrossHz * t + 1);
    const float c = std::cos(angle_), s = std::sin(angle_);
    Apply({envelope * (along * c - across * s), envelope * (along * s + across * c)});
}

}  // namespace cf
