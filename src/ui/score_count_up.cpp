/*
 * Counts a decided level's score up on screen and lights its stars on the way. Awake finds the
 * label and stars by name, OnEnable resets the run, and Update drives it all from one age in
 * unscaled time, lighting at most one star a frame. lit_ is both the number of stars lit and the
 * index of the next, so they light strictly in order.
 */
#include "ui/score_count_up.h"

#include <algorithm>
#include <cmath>

#include "board/level_profile.h"
#include "platform/animation.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/composite_format.h"
#include "ui/easing_functions.h"
#include "ui/score_display.h"

namespace cf {

namespace {
constexpr std::array<StarType, 3> kStars{StarType::First, StarType::Second, StarType::Third};

template <size_t N>
void ReadThree(const Props& p, const char* key, std::array<std::string, N>& into) {
    if (!p.Has(key)) return;
    const std::vector<std::string> list = p.Strings(key);
    // Checked before the copy, which would write past the array if the list were longer.
    if (list.size() != N) p.Fail(key, "expected " + std::to_string(N) + " names, one per star");
    std::copy(list.begin(), list.end(), into.begin());
}
}  // namespace

void ScoreCountUp::Configure(const Props& p) {
    p.CheckKnown({"score", "text", "stars", "sounds", "fullStar", "emptyStar"});
    score = p.String("score", score);
    text = p.String("text", text);
    // The text is a format taking one argument, the score; a bad one fails here instead of when
    // first shown.
    if (const std::string problem = CheckComposite(text, 1); !problem.empty())
        p.Fail("text", problem);
    ReadThree(p, "stars", stars);
    ReadThree(p, "sounds", sounds);
    fullStar = Look(p, "fullStar");
    emptyStar = Look(p, "emptyStar");
}

void ScoreCountUp::Awake() {
    if (SceneObject* o = gameObject().Find(score)) label_ = o->GetComponent<TextRenderer>();
    // A name that is not found leaves an empty Ref, which OnEnable and Light both allow for.
    for (size_t i = 0; i < stars.size(); ++i)
        if (SceneObject* o = gameObject().Find(stars[i])) starObjects_[i] = o;
}

void ScoreCountUp::OnEnable() {
    age_ = 0;
    lastStar_ = 0;
    lit_ = 0;
    // No score counted up from 0 equals -1, so the ShowScore(0) below is sure to write the text.
    shown_ = -1;
    for (const Ref<SceneObject>& star : starObjects_) {
        if (!star) continue;
        if (Image* image = star->GetComponent<Image>()) image->SetSprite(emptyStar);
        star->SetLocalScale({1, 1, 1});
    }
    ShowScore(0);
}

void ScoreCountUp::ShowScore(long long value) {
    // Update calls this each frame; an unchanged number skips the formatting.
    if (value == shown_) return;
    shown_ = value;
    if (TextRenderer* t = label_.get()) t->SetText(FormatComposite(text, {value}).text);
}

void ScoreCountUp::Light(int star) {
    SceneObject* o = starObjects_[static_cast<size_t>(star)].get();
    // Counted before the object is tested, so a missing star does not hold up those after it.
    lit_ = star + 1;
    lastStar_ = age_;
    if (!o) return;
    if (Image* image = o->GetComponent<Image>()) image->SetSprite(fullStar);
    if (Animation* a = o->GetComponent<Animation>()) a->Play();
    if (const std::string& sound = sounds[static_cast<size_t>(star)]; !sound.empty())
        AudioAssistant::Shot(sound);
}

void ScoreCountUp::Update() {
    // Shown once a level is decided.
    const long long final = Require(SessionAssistant::main(), "SessionAssistant").score;
    const LevelProfile& level = LevelProfile::InPlay();
    age_ += Time::unscaledDeltaTime();
    // Stays at 0 through the delay and at 1 once the count is over.
    const float k = std::clamp((age_ - kDelaySeconds) / kCountSeconds, 0.0f, 1.0f);
    // Fast at first, easing into the final score, which the last step shows exactly.
    const long long value =
        k >= 1
            ? final
            : std::min(final, static_cast<long long>(std::floor(static_cast<double>(final) *
                                                                EasingFunctions::easeOutCubic(k))));
    // Set before the stars are looked at, because the thresholds are compared with the number on
    // screen.
    ShowScore(value);
    // Also keeps lit_ within kStars for the lookup below.
    if (lit_ >= static_cast<int>(kStars.size()) || age_ < kDelaySeconds) return;
    const int threshold = StarThreshold(level, kStars[static_cast<size_t>(lit_)]);
    // With a threshold of 500, a final score of 400 never lights the star, and one of 600 lights
    // it only once the count shows 500. An unreached star also stops those after it.
    if (threshold > final || shown_ < threshold) return;
    // Thresholds passed close together still light kStarGapSeconds apart; the first star has none
    // before it to wait for.
    if (lit_ > 0 && age_ - lastStar_ < kStarGapSeconds) return;
    Light(lit_);
}

}  // namespace cf
