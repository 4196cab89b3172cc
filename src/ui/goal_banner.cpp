/*
 * Runs the goal banner as a small state machine: Hidden, In, Holding, Out and back to Hidden, with
 * age_ counting the seconds in the current phase. Update notices a level start by a changed
 * counter epoch, holds it in pending_ until the camera has arrived, then calls Show. From there
 * each frame works out the banner's x from the phase and its age. A press or a changed move count
 * leads through Dismiss to the slide out, and leaving play hides the banner at once.
 */
#include "ui/goal_banner.h"

#include <string>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"
#include "ui/easing_functions.h"
#include "ui/game_camera.h"
#include "ui/masks.h"
#include "ui/row_layout.h"
#include "ui/screen_area.h"

namespace cf {

namespace {
// Swaps that matched and mixes: every move the board takes, with or without a press.
int Moves(const SessionAssistant& s) {
    return s.swapEvent + PlayTally::Current().mixes;
}

// Only the moment a press begins counts, so a finger or button held down since before the banner
// came does not send it off.
bool AnyPress(const Input& in) {
    if (in.GetMouseButtonDown(0)) return true;
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}
}  // namespace

// The scene parts are looked up once by name. A missing item or count stays null and is skipped
// later; without a "Banner" child nothing is ever shown.
void GoalBanner::Awake() {
    SceneObject* b = gameObject().Find("Banner");
    if (!b) return;
    banner_ = b;
    goal_ = b->Find("Goal");
    if (SceneObject* c = b->Find("Goal/Colors")) {
        colours_ = c;
        for (size_t i = 0; i < items_.size(); ++i)
            if (SceneObject* item = c->Find("Item" + std::to_string(i))) {
                items_[i] = item;
                if (SceneObject* n = item->Find("Count"))
                    counts_[i] = n->GetComponent<TextRenderer>();
            }
    }
    b->SetActive(false);
}

// Without this a banner caught in mid slide would still be in that phase when the component is
// enabled again.
void GoalBanner::OnDisable() {
    Hide();
}

void GoalBanner::Hide() {
    phase_ = Phase::Hidden;
    if (banner_) banner_->SetActive(false);
}

Vec2 GoalBanner::RestPlace() const {
    const SceneObject* parent = gameObject().parent();
    const BoardArea* area = parent ? parent->GetComponent<BoardArea>() : nullptr;
    return area ? area->PanelRect().center() : Vec2{};
}

// The larger landscape scale is used on both screen shapes, so the distance clears the banner at
// either scale. On a canvas 1000 wide with no backing sprite, the width is 600 * 1.3 = 780 and the
// left place is -(500 + 390 + 20) = -910.
float GoalBanner::OffScreenX(float side) const {
    const float half = Anchor::CanvasSize(gameObject()).x / 2;
    const SpriteRenderer* back =
        banner_ ? banner_->GetComponentInChildren<SpriteRenderer>() : nullptr;
    const float width = (back ? back->size().x : 600) * kLandscapeScale;
    return side * (half + width / 2 + 20);
}

void GoalBanner::FillColours() {
    if (!colours_) return;
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    // The row shows for a colour goal only, whatever counts another goal leaves.
    const ModeMask* mask = colours_->GetComponent<ModeMask>();
    const bool shown = !mask || mask->Shows();
    for (size_t i = 0; i < items_.size(); ++i) {
        SceneObject* item = items_[i].get();
        if (!item) continue;
        // Item i stands for colour i of the session's counts, so the numbering of the "Item0" to
        // "Item5" children must follow that order.
        const int count = s.countOfEachTargetCount[i];
        item->SetActive(shown && count > 0);
        if (TextRenderer* t = counts_[i].get(); t && count > 0) t->SetText(std::to_string(count));
    }
}

void GoalBanner::CentreRows() {
    SceneObject* goal = goal_.get();
    if (!goal) return;
    for (SceneObject* row : goal->children())
        CentreRow(*row, row == colours_.get() ? kColourGap : kIconGap);
}

void GoalBanner::Show() {
    SceneObject* b = banner_.get();
    if (!b) return;
    b->SetActive(true);  // its bound labels read the level now
    FillColours();
    CentreRows();
    phase_ = Phase::In;
    age_ = 0;
    // The count runs on across levels, so it is stored here and Update looks for a difference from
    // it, not for a value above zero.
    shownMoves_ = Moves(Require(SessionAssistant::main(), "SessionAssistant"));
    const Vec2 rest = RestPlace();
    b->SetLocalPosition({OffScreenX(-1), rest.y, b->localPosition().z});
}

// Presses while the banner is hidden or already leaving are ignored, so tapping on does not
// restart the slide. Starting from the present x keeps a banner stopped half way in from jumping
// to its rest place first.
void GoalBanner::Dismiss() {
    if (phase_ != Phase::In && phase_ != Phase::Holding) return;
    fromX_ = banner_ ? banner_->localPosition().x : 0;
    phase_ = Phase::Out;
    age_ = 0;
}

void GoalBanner::Update() {
    const SessionAssistant& s = Require(session_.get(), "SessionAssistant");
    if (!s.isPlaying()) {
        if (phase_ != Phase::Hidden) Hide();
        return;
    }
    const GameCamera& camera = Require(camera_.get(), "GameCamera");
    const bool arrived = camera.playing && !camera.gliding();
    // The epoch is read only while playing, so a start is picked up on the first playing frame
    // after it. A further start before the camera arrives simply replaces startMoves_; one banner
    // is still shown.
    if (s.counterEpoch != seenEpoch_) {
        seenEpoch_ = s.counterEpoch;
        startMoves_ = Moves(s);
        pending_ = true;
    }
    if (pending_ && arrived) {
        pending_ = false;
        // A move made before the camera arrived (a quick bot) leaves the goal untold.
        if (Moves(s) == startMoves_) Show();
    }
    SceneObject* b = banner_.get();
    if (phase_ == Phase::Hidden || !b) return;
    // A press, or a move made without one (a bot's, a replay's), sends it off.
    if (AnyPress(world().input()) || Moves(s) != shownMoves_) Dismiss();

    // Unscaled time keeps the banner moving at its own pace whatever the game's time scale is.
    age_ += Time::unscaledDeltaTime();
    // The places are worked out anew each frame, so a resize during a slide or the hold moves the
    // banner along with the board's area.
    const Vec2 rest = RestPlace();
    float x = rest.x;
    switch (phase_) {
        case Phase::In: {
            const float k = std::min(age_ / kSlideSeconds, 1.0f);
            x = OffScreenX(-1) + (rest.x - OffScreenX(-1)) * EasingFunctions::easeOutCubic(k);
            // At this point k is 1 and x is already the rest place, so the change to Holding shows
            // no jump. Left alone, the banner lasts about 0.35 + 1.6 + 0.35 = 2.3 seconds.
            if (age_ >= kSlideSeconds) phase_ = Phase::Holding, age_ = 0;
            break;
        }
        case Phase::Holding:
            if (age_ >= kHoldSeconds) fromX_ = rest.x, phase_ = Phase::Out, age_ = 0;
            break;
        case Phase::Out: {
            const float k = std::min(age_ / kSlideSeconds, 1.0f);
            x = fromX_ + (OffScreenX(1) - fromX_) * EasingFunctions::easeInCubic(k);
            if (age_ >= kSlideSeconds) {
                Hide();
                // The banner is inactive now, so placing and centring it below would be wasted.
                return;
            }
            break;
        }
        case Phase::Hidden:
            break;
    }
    b->SetLocalPosition({x, rest.y, b->localPosition().z});
    CentreRows();  // its labels may have read new words
    const Screen& screen = world().screen();
    const float scale = screen.width > screen.height ? kLandscapeScale : 1;
    b->SetLocalScale({scale, scale, 1});
}

}  // namespace cf
