#pragma once
// What the three boosters with a page of their own share (the spoon, the finger, the hand): the
// action comes alive when its page shows and runs its routine; it is armed while it waits for
// the player's target; its animation is made from the content template that one property names
// ("spoon", "finger" or "hand"). Hidden (the effect applied, or the page left), it stops, hides
// its animation and gives the swipes back when it took them.
//
// What the player does with an armed booster is told as it happens, for a record of the play:
// the target taken, or the page closed before one was.

#include <string>

#include "board/side.h"
#include "boosters/booster_tools.h"
#include "boosters/booster_use.h"
#include "platform/component.h"
#include "platform/notification.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class Slot;

class BoosterPageAction : public Component {
  public:
    BoosterAnimation animation;

    // Waiting for the player to pick the target.
    bool waitingForTarget() const { return waiting_; }
    // The page of a booster action shows (the action is enabled).
    static bool anyShown();

    // The target an armed booster took (its cell; the hand's swipe side too), with the frame
    // count of the player's input that gave it.
    static Notification<const BoosterUse&, long long>& onTarget();
    // The booster's item, when the player closed its page (the board page shown again) before
    // it took a target.
    static Notification<std::string>& onLeft();

    // Reads the property that names the animation's template.
    void Configure(const Props& p) override;

  protected:
    // `item`: the booster's item, which is also the property that names the animation's
    // template; `takesSwipes`: the board's swipes are off while the page shows (the action reads
    // taps instead).
    BoosterPageAction(const char* item, bool takesSwipes)
        : property_(item), takesSwipes_(takesSwipes) {}

    // The action, from the page's showing to the board page's return.
    virtual Routine Act() = 0;
    // Called as the page hides, for what the action holds besides its animation.
    virtual void Leave() {}

    void OnEnable() override;
    void OnDisable() override;

    // Waits, armed, for a tap on a cell that `accepts` takes, which then is `target`: taps on
    // other cells are waited through.
    Routine PickCell(bool (*accepts)(const Slot&));
    // The player's input of frame `inputFrame` gave the action its target.
    void TookTarget(int x, int y, Side side, long long inputFrame);

    bool waiting_ = false;
    Ref<Slot> target;

  private:
    const char* property_;
    bool takesSwipes_;
    bool targetTaken_ = false;
};

}  // namespace cf
