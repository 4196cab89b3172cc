#pragma once
// A start-up booster toggle of the level popup ("bombs", "rainbow", "ladybird"). Pressed with
// the item owned, it equips or unequips the booster for the next level: the ids equipped are
// the bag, each at most once. Without the item, the store opens with it selected. When the
// board is built, Generate puts one dispenser per id of the bag on it; each takes its item and
// leaves the bag as it starts, so the toggle shows unselected after the level.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "progress/item_ids.h"

namespace cf {

class Button;
class SceneObject;

class SUBoosterButton : public Component {
  public:
    // The start-up boosters there are, with the content template of each one's dispenser.
    struct Kind {
        const char* itemId;
        const char* dispenser;
    };
    static constexpr Kind kinds[] = {{item::kBombs, "SUBoosterBombs"},
                                     {item::kRainbow, "SUBoosterRainbow"},
                                     {item::kLadybird, "SUBoosterLadybird"}};
    // The dispenser template of an item, or null for an id that is no start-up booster.
    static const char* DispenserOf(const std::string& itemId);

    static std::vector<std::string>& bag();
    // Puts the id into the bag unless it is there already.
    static void Equip(const std::string& itemId);
    static void Unequip(const std::string& itemId);
    // One dispenser per id of the bag, in bag order, under `parent` (the board, so that they
    // go with it). The bag is left as it is.
    static void Generate(SceneObject* parent);

    std::string boosterItemId;
    Ref<SceneObject> selected, unselected;  // the two looks; exactly one shows

    bool equiped() const { return _equiped; }
    void SetEquiped(bool value);
    void OnClick();

    // Reads "boosterItemId", and "selected" and "unselected": the paths of the two looks among
    // the children.
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    std::string selectedPath_ = "Selected", unselectedPath_ = "Unselected";
    Ref<Button> button_;
    bool _equiped = true;
};

}  // namespace cf
