#pragma once
// The type-specific half of a chip: how it is destroyed, how it mixes with another powerup and
// which chips its destruction would take along. One behaviour sits beside each Chip.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class Chip;

class ChipBehaviour : public Component {
  public:
    Ref<Chip> chip;

    // The session's count of chips being destroyed follows this flag.
    bool matching() const { return matching_; }
    void SetMatching(bool value);

    // The chipType written into the Chip when the behaviour is made.
    virtual std::string ChipTypeName() const = 0;

    // The destruction routine, started on this behaviour by Chip::DestroyChip.
    virtual Routine DestroyChipFunction() = 0;

    // A mix entry point by routine name ("SimpleMix", "ColorMix", ...), with the other chip.
    // Returns false when this behaviour offers no routine of that name.
    virtual bool Mix(const std::string& function, Chip& secondary);

    // Adds the chips of this behaviour's pattern (its own chip first); Chip::GetDangeredChips
    // hands over here for powerups.
    virtual void GetDangeredChips(std::vector<Chip*>& stack);

    bool OnMessage(std::string_view name, const std::any& arg) override;

  protected:
    void Awake() override;
    void OnDisable() override;
    // The sound played when the behaviour is made, or "" for none.
    virtual std::string CreationSound() const { return ""; }

    // For behaviours that cannot be destroyed in the event that made them: true (and the
    // chip's `destroying` cleared) when the birth check stops the destruction.
    bool BirthCheckStops();
    int birth = 0;

  private:
    bool matching_ = false;
    int matchingEpoch_ = 0;

    friend class Chip;
};

// Marks the bomb behaviours: the session finds the powerups on the board by them.
class IBomb : public ChipBehaviour {};

}  // namespace cf
