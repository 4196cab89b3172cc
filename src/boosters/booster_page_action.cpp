#include "boosters/booster_page_action.h"

#include "board/slot.h"
#include "platform/props.h"

namespace cf {

void BoosterPageAction::Configure(const Props& p) {
    p.CheckKnown({property_});
    animation.templateKey = p.String(property_, animation.templateKey);
    if (animation.templateKey.empty()) p.Fail(property_, "names no content template");
}

void BoosterPageAction::OnEnable() {
    if (takesSwipes_) SetBoardInput(false);
    StartRoutine(Act());
}

Routine BoosterPageAction::PickCell(bool (*accepts)(const Slot&)) {
    waiting_ = true;
    target.reset();
    for (;;) {
        if (Slot* tapped = TappedSlot()) target = tapped;
        if (target && accepts(*target)) break;
        co_await NextFrame();
    }
    waiting_ = false;
}

void BoosterPageAction::OnDisable() {
    if (takesSwipes_) SetBoardInput(true);
    waiting_ = false;
    animation.Hide();
    Leave();
}

}  // namespace cf
