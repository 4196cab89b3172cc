#pragma once
// Each slot's own gravity: the direction in which it hands its resting chip on, the side from
// which chips fall into it, and whether any generator's chain reaches it (shadow).

#include "board/side.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/template_settings.h"

namespace cf {

class Chip;
class Slot;
class SlotForChip;

// What a slot's template says of its gravity: the directions a new slot starts with.
struct SlotGravitySettings {
    Side gravityDirection = Side::Bottom;
    Side fallingDirection = Side::Null;
};

class SlotGravity final : public Component {
  public:
    using Settings = SlotGravitySettings;

    Ref<Slot> slot;
    Ref<SlotForChip> slotForChip;
    Ref<Chip> chip;
    Side gravityDirection = Settings{}.gravityDirection;
    // MirrorSide of the feeding slot's gravity; Null where no slot feeds this one.
    Side fallingDirection = Settings{}.fallingDirection;
    bool shadow = false;

    // Recomputes every slot's shadow: lit where some generator's chain of gravity links
    // (continued through teleports) reaches without crossing a blocker.
    static void Reshading();

    // Hands this slot's resting chip on along its gravity (the falling rules).
    void GravityReaction();
    void SlideLeft();
    void SlideRight();

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    TemplateSettings<Settings> settings_;

    // Takes the template's settings as the slot's directions.
    void Apply();

    // What a look at the slot found: nothing to hand on until this cell or a neighbour changes
    // (Slot::ContentsChanged wakes it then), or a chip on its way or waiting for the session's
    // gate, which keeps it awake.
    enum class Reaction { Settled, Waiting };
    // GravityReaction, answering whether the slot has settled after it.
    Reaction React();
    // The slot a diagonal slide would take the chip to, or null: k = +1 turns the gravity
    // clockwise (left of a downward fall), k = -1 the other way.
    Slot* SlideTarget(int k);
    // The session lets chips fall now.
    static bool Allowed();
    // Nothing to hand on until this cell or a neighbour changes.
    bool Settled();
};

// A side by its name ("Bottom"); false for an unknown name.
bool ParseSide(const std::string& name, Side& out);

}  // namespace cf
