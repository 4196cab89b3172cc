#pragma once
// The board camera. While the player is on other pages it is parked above the board; when a
// level starts it glides down onto the board (ShowField), sized so that the whole board fits the
// screen in portrait or landscape, and glides back up when the level ends (HideField). A resize
// while playing re-fits it at once.
//
// The camera learns the board's size through fieldSize(), which the board layer installs; without
// it (or with an empty board) the camera keeps the size the scene gave it. Where the Field page
// has a BoardArea, the board with its frame stays inside that rect (between the score panel and
// the buttons) and is centred in it.

#include <functional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class Camera;

class GameCamera : public Component {
  public:
    struct FieldSize {
        int width = 0;          // columns of the logical field
        int height = 0;         // rows
        float cellSize = 0.7f;  // world units between neighbouring slot centres
    };

    // Room around the outer slots for the board's frame and the sugar exits' marks.
    static constexpr float kFrameMargin = 0.3f;

    static GameCamera* main();
    static std::function<FieldSize()>& fieldSize();

    // Where the camera waits while no level is shown.
    static constexpr Vec3 kParkedPosition{0, 10, -10};

    // The camera's place while playing, in units of its half extents, plus an absolute z.
    Vec3 playingPosition{0, -0.034f, -10};
    Ref<Camera> cam;
    bool playing = false;

    void ShowField();
    void HideField();
    // For callers that wait for the glide themselves.
    Routine ShowFieldRoutine();
    Routine HideFieldRoutine();

    // A glide is under way.
    bool gliding() const { return gliding_; }

    // The half-height that fits the board on the current screen.
    float GetTargetSize() const;
    void OnScreenResize();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The playing place from the Field page's BoardArea (a default where there is none).
    void FitPlayingPosition();
    Vec3 PlayingTarget(float size) const;
    // Glides to the playing place (toBoard) or to the parked place; a newer glide ends an older
    // one, so Show and Hide in quick succession never fight over the camera.
    Routine Glide(bool toBoard);

    int glideGeneration_ = 0;
    bool gliding_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace cf
