#pragma once
// What the three boosters with a page of their own share (the spoon, the finger, the hand): the
// action comes alive when its page shows and runs its routine; it is armed while it waits for
// the player's target; its animation is made from the content template that one property names
// ("spoon", "finger" or "hand"). Hidden (the effect applied, or the page left), it stops, hides
// its animation and gives the swipes back when it took them.

#include "boosters/booster_tools.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class Slot;

class BoosterPageAction : public Component {
  public:
    BoosterAnimation animation;

    // Waiting for the player to pick the target.
    bool waitingForTarget() const { return waiting_; }

    // Reads the property that names the animation's template.
    void Configure(const Props& p) override;

  protected:
    // `property` names the animation's template; `takesSwipes`: the board's swipes are off while
    // the page shows (the action reads taps instead).
    BoosterPageAction(const char* property, bool takesSwipes)
        : property_(property), takesSwipes_(takesSwipes) {}

    // The action, from the page's showing to the board page's return.
    virtual Routine Act() = 0;
    // Called as the page hides, for what the action holds besides its animation.
    virtual void Leave() {}

    void OnEnable() override;
    void OnDisable() override;

    // Waits, armed, for a tap on a cell that `accepts` takes, which then is `target`: taps on
    // other cells are waited through.
    Routine PickCell(bool (*accepts)(const Slot&));

    bool waiting_ = false;
    Ref<Slot> target;

  private:
    const char* property_;
    bool takesSwipes_;
};

}  // namespace cf
