#pragma once
// Components on a parent object that show or hide its direct children: by an inventory count
// (ItemMask), by the current level's goal kind (ModeMask) or limit kind (LimitationMask), or by
// the screen's orientation (ScreenOrientationMask, a square screen counting as portrait). The
// mask object itself stays active.

#include <string>
#include <vector>

#include "board/level_profile.h"
#include "platform/component.h"

namespace cf {

class SceneObject;

// A list of limit kinds by name ("Moves", "Time"); an unknown name is a DataError naming the key.
std::vector<Limitation> ReadLimitations(const Props& p, const char* key);

// Sets every direct child of `o` active or inactive.
void SetChildrenVisible(SceneObject& o, bool visible);

class ItemMask : public Component {
  public:
    enum class ComparisonOperator {
        Less = 0,
        Greater = 1,
        Equal = 2,
        EqualLess = 3,
        EqualGreater = 4
    };

    std::string itemID;
    ComparisonOperator mustBe = ComparisonOperator::Less;
    int value = 1;

    static bool Compare(int count, ComparisonOperator op, int value);
    void Refresh();
    void SetVisible(bool visible) { SetChildrenVisible(gameObject(), visible); }
    // Reads "itemID", "mustBe" (by name) and "value".
    void Configure(const Props& p) override;

  protected:
    void Start() override;
    void OnEnable() override { Refresh(); }

  private:
    bool subscribed_ = false;
};

class ModeMask : public Component {
  public:
    std::vector<FieldTarget> visibleMask;

    bool Contains(FieldTarget t) const;
    // Whether the level in play has one of the goal kinds shown.
    bool Shows() const;
    void Refresh();
    void SetVisible(bool visible) { SetChildrenVisible(gameObject(), visible); }
    // Reads "visibleMask": goal kinds by name.
    void Configure(const Props& p) override;

  protected:
    void OnEnable() override { Refresh(); }
};

class LimitationMask : public Component {
  public:
    std::vector<Limitation> visibleMask;

    void Refresh();
    void SetVisible(bool visible) { SetChildrenVisible(gameObject(), visible); }
    // Reads "visibleMask": limit kinds by name.
    void Configure(const Props& p) override;

  protected:
    void OnEnable() override { Refresh(); }
};

class ScreenOrientationMask : public Component {
  public:
    enum class ScreenOrientation { Portrait = 0, Landscape = 1 };
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

    static bool Matches(int width, int height, ScreenOrientation o);
    void UpdateContent();
    // Reads "screenOrientation": "Portrait" or "Landscape".
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnEnable() override { UpdateContent(); }
};

// The current level's goal and limit in words, shown whenever the text is enabled.
class TargetDescriptionDisplay : public Component {
  public:
    static std::string Describe(const LevelProfile* level);

  protected:
    void OnEnable() override;
};

}  // namespace cf
