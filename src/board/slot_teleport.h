#pragma once
// A teleport moves a resting chip from its slot to a target slot named by the level's code.
// Every slot object carries one; it removes itself where the code names no slot.

#include <vector>

#include "board/side.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/template_settings.h"

namespace cf {

class Chip;
class Slot;

class SlotTeleport final : public Component {
  public:
    // What a slot's template says of its teleport.
    struct Settings {
        float delay = 0.15f;  // seconds between two chips sent on
    };

    Ref<Slot> target;
    Ref<Slot> slot;
    int targetID = 0;
    float lastTime = -10;
    // The chips sent on in the board event `sentEvent`: each goes through once per event.
    std::vector<Ref<Chip>> sent;
    int sentEvent = -1;

    // Finds the target; without one the component removes itself from the slot.
    void Initialize();
    // The board cell a teleport code names (code 0 names a row above the board).
    static int2 ConvertIDtoPosition(int teleportID);

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    TemplateSettings<Settings> settings_;
};

}  // namespace cf
