#pragma once
// What the player sees of the score: the bar with its three star notches (which also decides
// the level's stars: the session's `stars` rises as the bar's animated value passes each
// threshold), the stars over it, the rising counter, stars that fill themselves, the stars a
// level button shows from the best score, and the colour goal's per-colour counters.

#include <array>
#include <optional>
#include <string>

#include "board/level_profile.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/service_handle.h"
#include "platform/ui_controls.h"
#include "ui/ui_assistant.h"

namespace cf {

class Animation;
class TextRenderer;
class ModeMask;
class SessionAssistant;

// A star's look read from `key` of the data; none when the key is absent.
std::optional<SpriteLook> Look(const Props& p, const char* key);

// The threshold of a star kind in a level (0 for another value).
int StarThreshold(const LevelProfile& level, StarType star);

class ScoreBar : public Component {
  public:
    // Raised once per star, the first time the bar reaches its threshold in a level.
    static Notification<StarType>& onStarGet();

    float target = 0;
    float current = 0;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    ServiceHandle<SessionAssistant> session_;  // read every frame
    Ref<Slider> slider_;
};

class ScoreBarNotch : public Component {
  public:
    // The least distance between two notches, in the bar's units: a star's width and a little.
    static constexpr float kNotchGap = 38;
    StarType star = StarType::First;
    void Configure(const Props& p) override;

  protected:
    void OnEnable() override;
};

class ScoreBarStar : public Component {
  public:
    bool filled = false;
    StarType starType = StarType::First;
    std::string state;  // the animation's default clip
    void Configure(const Props& p) override;
    void Refresh();
    void OnStarGet(StarType star);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    Ref<Animation> anim_;
    Ref<Image> image_;
};

class ScoreCounter : public Component {
  public:
    float target = 0;
    float current = 0;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Show();
    ServiceHandle<SessionAssistant> session_;  // read every frame
    Ref<TextRenderer> label_;
    long long shown_ = -1;
};

class ScoreStar : public Component {
  public:
    float lastUpdate = 0;
    bool filled = false;
    std::optional<SpriteLook> fullStar, emptyStar;
    StarType starType = StarType::First;
    bool fromCurrentScore = true;
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    Ref<Image> image_;
    Ref<Animation> anim_;
};

// Stars earned on a level, from the best score: one sprite for one, two or three stars, and
// the children "Star1".."Star3" (when present) filled or empty.
class ScoreStarFromMemory : public Component {
  public:
    std::optional<SpriteLook> oneStar, twoStar, threeStar;
    std::optional<SpriteLook> filledStar, emptyStar;  // for the children
    int level = 0;                                    // 0: the current level

    // Thresholds the best score strictly exceeds; 0 for a level not in the registry.
    static int HowManyStars(int level);
    int HowManyStars() const;
    void Resresh();
    void Configure(const Props& p) override;

  protected:
    void OnEnable() override { Resresh(); }
};

class ColorTargetBar : public Component {
  public:
    std::array<Ref<SceneObject>, 6> items;      // the children "Item0".."Item5"
    std::array<Ref<TextRenderer>, 6> counters;  // their "Count" texts
    int z = 0;
    bool active = true;

    // Where chips of each colour fly: objects in the board's world named "ColorTargetItem" and
    // the colour name, kept under the item's place on screen while it shows.
    SceneObject* FlightTarget(int color) const {
        return targets_[static_cast<size_t>(color)].get();
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Puts the shown items on the first places of the layout, in colour order, so that three
    // goals fill a row and a half rather than scattering over three rows.
    void PackShownItems();

    Ref<ModeMask> modeMask_;
    std::array<Ref<SceneObject>, 6> targets_;
    std::array<Vec3, 6> places_{};  // where "Item0".."Item5" stand in the layout
    std::array<int, 6> shown_{-1, -1, -1, -1, -1, -1};
};

}  // namespace cf
