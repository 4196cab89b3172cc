#include "boosters/booster_page_action.h"

#include "board/slot.h"
#include "platform/clock.h"
#include "platform/props.h"
#include "platform/world.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
struct PageActionStatics {
    Notification<const BoosterUse&, long long> onTarget;
    Notification<std::string> onLeft;
    int shown = 0;  // actions whose page shows
};
}  // namespace

Notification<const BoosterUse&, long long>& BoosterPageAction::onTarget() {
    return World::Current().Get<PageActionStatics>().onTarget;
}

Notification<std::string>& BoosterPageAction::onLeft() {
    return World::Current().Get<PageActionStatics>().onLeft;
}

bool BoosterPageAction::anyShown() {
    return World::Current().Get<PageActionStatics>().shown > 0;
}

void BoosterPageAction::Configure(const Props& p) {
    p.CheckKnown({property_});
    animation.templateKey = p.String(property_, animation.templateKey);
    if (animation.templateKey.empty()) p.Fail(property_, "names no content template");
}

void BoosterPageAction::OnEnable() {
    ++world().Get<PageActionStatics>().shown;
    if (takesSwipes_) SetBoardInput(false);
    targetTaken_ = false;
    // The first page change after this page's own is the one that leaves it. The panel may be
    // hidden (and this disabled) before the change is told, so the handler outlives OnDisable.
    Notification<std::string>& pages = UIAssistant::onShowPage();
    pages.Unsubscribe(*this);
    pages.Subscribe(*this,
                    [this, mine = UIAssistant::main()->GetCurrentPage()](const std::string& page) {
                        if (page == mine) return;
                        UIAssistant::onShowPage().Unsubscribe(*this);
                        if (page == "Field" && !targetTaken_) onLeft().Raise(property_);
                    });
    StartRoutine(Act());
}

void BoosterPageAction::TookTarget(int x, int y, Side side, long long inputFrame) {
    targetTaken_ = true;
    if (const auto kind = BoosterKindOf(property_))
        onTarget().Raise(BoosterUse{*kind, x, y, side}, inputFrame);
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
    // A tap is read in the frame it is made.
    TookTarget(target->x, target->y, Side::Null, Time::frameCount());
}

void BoosterPageAction::OnDisable() {
    --world().Get<PageActionStatics>().shown;
    if (takesSwipes_) SetBoardInput(true);
    waiting_ = false;
    animation.Hide();
    Leave();
}

}  // namespace cf
