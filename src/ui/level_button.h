#pragma once
// A level's button on the map: its number, a background and an icon by the level's goal, the
// stars its best score has earned, a locked look and a padlock for levels not open yet, and an
// idle pulse on the highest open level. The map turns a short tap on it into "OnClick"; a tap on
// a locked level rattles its padlock with a click and opens nothing.
//
// The button object (content template "LevelButton") carries the tag "LevelButton", a 2D
// collider and an Animation whose clip "Idle" moves the child "BG" and whose clip "LockShake"
// moves "Lock" and "BG"; under "BG" sit the text "Number" and the goal icon "Goal"; the child
// "Stars" shows the stars from the best score (ScoreStarFromMemory); the child "Lock" is the
// padlock, shown while the level is locked.

#include <optional>
#include <string>
#include <vector>

#include "board/level_profile.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace cf {

class Animation;
class ScoreStarFromMemory;

// One look of a button: its background, and the goal icon beside the number.
struct ButtonLook {
    struct Face {
        Shape shape = Shape::Circle;
        Color color = Color::white();
        Glyph glyph = Glyph::None;
        Color glyphColor = Color::white();
        bool operator==(const Face&) const = default;
    };
    Face background;
    std::optional<Face> icon;  // none: no goal icon
    Color numberColor = Color::white();
    bool operator==(const ButtonLook&) const = default;
};

class LevelButton : public Component {
  public:
    void Configure(const Props& p) override;

    int level = 0;
    Ref<ScoreStarFromMemory> stars;
    Ref<TextRenderer> level_number;
    Ref<SpriteRenderer> background;
    Ref<SpriteRenderer> goalIcon;
    std::vector<FieldTarget> targets;
    ButtonLook locked_sprite;
    std::vector<ButtonLook> sprites;  // parallel to targets
    Ref<Animation> anim;
    Ref<SceneObject> lockMark;

    // What a tap on a locked level plays.
    static constexpr const char* kLockedClip = "LockShake";
    static constexpr const char* kLockedSound = "LockedLevel";

    void Initialize();
    bool IsLocked() const;
    void Lock();
    void Unlock();
    // The enclosing section's background goes to the board; an open level is chosen, a locked
    // one rattles its padlock.
    void OnClick();
    // The padlock's rattle is playing.
    bool shaking() const;

    // The stars the display shows: thresholds the best score of the level exceeds.
    int shownStars() const;

    bool OnMessage(std::string_view name, const std::any& arg) override;

  protected:
    void Awake() override;

  private:
    void Apply(const ButtonLook& look);
};

// Marks an object as a locker of level buttons; it has no behaviour.
class LevelButtonLocker : public Component {};

}  // namespace cf
