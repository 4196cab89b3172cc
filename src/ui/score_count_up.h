#pragma once
// The win page's score and stars as a small show: the score counts up from 0 to the level's
// final score, and each star the score earns (as a star that fills itself counts it: its
// threshold at most the score) lights up as the count passes its threshold, one after another,
// with its pop clip and its sound ("sounds", one per star, where the sound bank has them).
// Runs on unscaled time from the moment the page shows; looks only.

#include <array>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_controls.h"

namespace cf {

class TextRenderer;

class ScoreCountUp : public Component {
  public:
    // The popup's own show clip plays first.
    static constexpr float kDelaySeconds = 0.3f;
    static constexpr float kCountSeconds = 1.2f;
    // The least time between two stars, so that thresholds passed together still come in turn.
    static constexpr float kStarGapSeconds = 0.35f;

    std::string score = "Score";  // path of the score's text below this object
    std::string text = "{0:N0}";  // its template
    std::array<std::string, 3> stars{"Stars/Star1", "Stars/Star2", "Stars/Star3"};
    std::array<std::string, 3> sounds;
    std::optional<SpriteLook> fullStar, emptyStar;

    // Reads "score", "text", "stars", "sounds", "fullStar" and "emptyStar".
    void Configure(const Props& p) override;

    long long shownScore() const { return shown_; }
    int litStars() const { return lit_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void ShowScore(long long value);
    void Light(int star);

    Ref<TextRenderer> label_;
    std::array<Ref<SceneObject>, 3> starObjects_;
    long long shown_ = -1;
    int lit_ = 0;
    float age_ = 0;
    float lastStar_ = 0;  // age at which the last star lit
};

}  // namespace cf
