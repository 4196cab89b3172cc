#pragma once
// A generator drops new chips into its slot (at most one per `delay`), sugar drops first in
// sugar-drop levels.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/service_handle.h"

namespace cf {

class Chip;
class SessionAssistant;
class Slot;
class SlotForChip;

class SlotGenerator : public Component {
  public:
    Ref<Slot> slot;
    Ref<SlotForChip> slotForChip;
    Ref<Chip> chip;  // not used
    float lastTime = -10;
    float delay = 0.15f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    ServiceHandle<SessionAssistant> session_;  // asked every frame while the slot is empty
};

}  // namespace cf
