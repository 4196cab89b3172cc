#pragma once
// What the booster actions share: taking their item, the tap that picks a cell, the animation
// object played over the target, the ordinary input switched off while a cell is picked, and
// the way back to the board page.

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class Animation;
class SceneObject;
class Slot;

// The board is at rest (the session's CanIWait): what every booster waits for.
bool BoardAtRest();

// Takes one of the item from the player's inventory and refreshes the counters on screen.
// False, taking nothing, when none is left: a count never goes below zero.
bool TakeBoosterItem(const std::string& id);

// The primary mouse button went down this frame, or touch 0 has just ended.
bool Tapped();
// The cell under this frame's tap, or null. A tap on an interface element (the bar, a button
// of the page) is not a tap on the board under it.
Slot* TappedSlot();

// Switches the board's ordinary swipe input on or off.
void SetBoardInput(bool on);

// Shows the page "Field" once no panel animates, so that the change is not dropped.
Routine ShowFieldPage();

// A booster's animation over the board (the spoon, the finger, the hand): an object made from a
// content template under the board, so that it draws in the board's space and goes with it.
// Playing its default clip; hidden, it is removed.
class BoosterAnimation {
  public:
    std::string templateKey;

    void Show(Vec3 at, float rotation = 0);
    void Hide();
    bool Playing() const;
    SceneObject* object() const { return object_.get(); }

  private:
    Ref<SceneObject> object_;
    Ref<Animation> anim_;
};

}  // namespace cf
