/*
 * Update compares the play's running count of combinations with the count at which the cascade
 * began, and turns the difference into a number of words reached. When that number rises, the last
 * word reached is shown; a new move or a long enough rest brings the starting count up to the
 * present one. The rest of Update ages the word and draws its pop, hold and fade. The words must
 * stand in rising order, which Configure enforces, because the search stops at the first one not
 * reached.
 */
#include "ui/cascade_callout.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "session/animation_assistant.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"
#include "ui/screen_area.h"

namespace cf {

void CascadeCallout::Configure(const Props& p) {
    p.CheckKnown({"words"});
    words.clear();
    if (!p.Has("words")) return;
    const nlohmann::json& list = p.raw()["words"];
    if (!list.is_array()) p.Fail("words", "expected a list of {combinations, text}");
    for (size_t i = 0; i < list.size(); ++i) {
        const Props w = p.Element(list[i], "words[" + std::to_string(i) + "]");
        w.CheckKnown({"combinations", "text"});
        Word word{w.Int("combinations", 0), w.String("text", "")};
        if (word.combinations < 1) w.Fail("combinations", "must be 1 or more");
        if (word.text.empty()) w.Fail("text", "must not be empty");
        if (!words.empty() && word.combinations <= words.back().combinations)
            w.Fail("combinations", "must rise from one word to the next");
        words.push_back(std::move(word));
    }
}

void CascadeCallout::Awake() {
    if (SceneObject* b = gameObject().Find("Bubble")) {
        bubble_ = b;
        if (SceneObject* t = b->Find("Text")) text_ = t->GetComponent<TextRenderer>();
        for (Renderer* r : b->GetComponentsInChildren<Renderer>(true))
            renderers_.emplace_back(r);
        b->SetActive(false);
    }
    combinations_ = base_ = PlayTally::Current().combinations;
}

void CascadeCallout::OnDisable() {
    Hide();
}

std::string CascadeCallout::shown() const {
    return age_ >= 0 && text_ ? text_->text() : std::string();
}

void CascadeCallout::StartCascade() {
    base_ = combinations_;
    reached_ = 0;
}

void CascadeCallout::Show(size_t word) {
    if (word >= words.size() || !bubble_) return;
    if (TextRenderer* t = text_.get()) t->SetText(words[word].text);
    bubble_->SetActive(true);
    age_ = 0;
    Place();
}

void CascadeCallout::Hide() {
    // A negative age marks that no word is up; Update then skips the drawing and shown() gives an
    // empty string.
    age_ = -1;
    if (bubble_) bubble_->SetActive(false);
}

void CascadeCallout::Place() {
    SceneObject* b = bubble_.get();
    const BoardArea* area =
        gameObject().parent() ? gameObject().parent()->GetComponent<BoardArea>() : nullptr;
    if (!b || !area) return;
    const Rect r = area->PanelRect();
    const Vec2 c = r.center();
    b->SetLocalPosition({c.x, c.y + kHeightShare * r.height(), b->localPosition().z});
}

void CascadeCallout::Update() {
    const SessionAssistant& s = Require(session_.get(), "SessionAssistant");
    const AnimationAssistant& animation = Require(animation_.get(), "AnimationAssistant");
    const PlayTally& tally = PlayTally::Current();
    // Read before the checks below, because StartCascade takes this value as the new base.
    combinations_ = tally.combinations;
    // A move is a swap that matched or a mix of two powerups.
    if (const int moves = s.swapEvent + tally.mixes; moves != lastMove_) {
        lastMove_ = moves;
        StartCascade();
    }
    // One frame in which CanIWait is false sets the rest back to zero, so only an unbroken rest
    // ends the cascade.
    rest_ = s.CanIWait() ? rest_ + Time::deltaTime() : 0;
    if (rest_ >= kRestSeconds) StartCascade();

    const bool playersMove = s.isPlaying() && animation.iteraction;
    size_t reached = 0;
    // With words at 4, 6 and 9, a count of 7 gives reached = 2 and shows the second word; a jump
    // from 3 to 7 within one frame skips the first.
    while (reached < words.size() && words[reached].combinations <= cascadeCombinations())
        ++reached;
    if (reached > reached_) {
        // Raised even when nothing is shown, so a word reached while the player has no control
        // does not pop up late in the same cascade.
        reached_ = reached;
        if (playersMove) Show(reached - 1);
    }

    if (age_ < 0) return;
    age_ += Time::unscaledDeltaTime();
    if (age_ >= kPopSeconds + kHoldSeconds + kFadeSeconds) {
        Hide();
        return;
    }
    Place();
    // Pops up past its size and settles, then fades out.
    float scale = 1, alpha = 1;
    if (age_ < kPopSeconds) {
        const float k = age_ / kPopSeconds;
        // Grows from 0.3 to 1.15 over the first 70% of the pop, then settles to 1: k = 0.35 gives
        // 0.725 and k = 0.85 gives 1.075.
        scale = k < 0.7f ? 0.3f + (1.15f - 0.3f) * k / 0.7f : 1.15f - 0.15f * (k - 0.7f) / 0.3f;
    } else if (age_ > kPopSeconds + kHoldSeconds) {
        alpha = 1 - (age_ - kPopSeconds - kHoldSeconds) / kFadeSeconds;
    }
    bubble_->SetLocalScale({scale, scale, 1});
    // Written during the pop and hold too, so a bubble that faded out last time is opaque again.
    for (const Ref<Renderer>& r : renderers_)
        if (r) r->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace cf
