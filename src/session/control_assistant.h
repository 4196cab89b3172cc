#pragma once
// Turns a press and a drag on the board into a swap request: the cell under the press, and the
// straight direction of the drag once it is longer than 5 % of the screen height. One press
// gives at most one swipe; a press that starts over the interface does nothing.

#include "board/side.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/notification.h"
#include "platform/object.h"

namespace cf {

class Camera;
class Chip;
class Slot;

class ControlAssistant : public Component {
  public:
    static ControlAssistant* main();
    // The swap request every swipe goes to. Chip::Swap listens once a ControlAssistant has been
    // made in this world (once only, however many are made); a booster that takes the swipes for
    // itself holds it while it is armed.
    static Notification<Chip*, Side>& swap();
    static void RequestSwap(Chip* chip, Side side);

    Ref<Camera> controlCamera;  // the board camera when not set
    Ref<Slot> pressedSlot;
    Vec2 pressPoint;
    bool isMobilePlatform = false;  // touches (true) or the mouse (false)

    // The slot under the first touch or the mouse, or null.
    Slot* GetSlotFromTouch();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    Camera* CameraInUse();
    Slot* SlotAtScreenPoint(Vec2 pixel);
};

}  // namespace cf
