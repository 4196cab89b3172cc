#pragma once
// The level's goal and limit on a banner over the board as a level starts: once the camera has
// come down onto the board, the child "Banner" slides in from the left, holds, and slides out to
// the right; a press anywhere or a move sends it off early (the press still reaches the board,
// so the first move is never held up). What it says is page data under "Banner" (goal kinds by
// ModeMask, the limit by LimitationMask, numbers by bound labels); the colour goal's "Goal/Colors"
// row shows the colours still to collect after its "Caption". Each goal row is centred under the
// title, as wide as its words and colours are. Looks only: nothing of the play waits for it.

#include <array>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/service_handle.h"

namespace cf {

class GameCamera;
class SceneObject;
class SessionAssistant;
class TextRenderer;

class GoalBanner : public Component {
  public:
    static constexpr float kSlideSeconds = 0.35f;
    static constexpr float kHoldSeconds = 1.6f;
    // Between an icon and its words, and between the colour row's caption and colours, in
    // panel units.
    static constexpr float kIconGap = 10;
    static constexpr float kColourGap = 16;
    // Landscape leaves the board more room, and its score panel stands larger too.
    static constexpr float kLandscapeScale = 1.3f;

    enum class Phase { Hidden, In, Holding, Out };
    Phase phase() const { return phase_; }

    // Slides the banner in now (the level start does it by itself).
    void Show();
    // Sends it off: it slides out from where it stands.
    void Dismiss();

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Hide();
    // The colours of the colour goal still to collect, with their counts.
    void FillColours();
    // Centres each goal row under the title.
    void CentreRows();
    // Where the banner stands at rest: the middle of the board's area.
    Vec2 RestPlace() const;
    // Just beyond the left (-1) or right (1) edge of the canvas.
    float OffScreenX(float side) const;

    // Read every frame.
    ServiceHandle<SessionAssistant> session_;
    ServiceHandle<GameCamera> camera_;
    Ref<SceneObject> banner_;
    Ref<SceneObject> goal_;
    Ref<SceneObject> colours_;
    std::array<Ref<SceneObject>, 6> items_;
    std::array<Ref<TextRenderer>, 6> counts_;
    int seenEpoch_ = -1;    // the session's counter epoch of the last level start seen
    int startMoves_ = 0;    // the moves made by then (the count runs on across levels)
    bool pending_ = false;  // that start's banner waits for the camera
    int shownMoves_ = 0;    // the moves made when the banner showed
    Phase phase_ = Phase::Hidden;
    float age_ = 0;    // seconds in the phase
    float fromX_ = 0;  // where the slide out started
};

}  // namespace cf
