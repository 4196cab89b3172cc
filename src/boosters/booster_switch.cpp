#include "boosters/booster_switch.h"

#include "board/slot.h"
#include "board/utils.h"
#include "boosters/booster_timings.h"
#include "chips/chip.h"
#include "platform/clock.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/control_assistant.h"
#include "session/session_assistant.h"

namespace cf {

bool BoosterSwitch::CanSwitch(const Chip* first, Side side, std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    const Slot* slot = first ? first->slot() : nullptr;
    if (!slot) return no("no chip to switch there");
    const Slot* next = (*slot)[side];
    if (!next) return no("no cell to switch with that way");
    const Chip* second = next->GetChip();
    if (!second) return no("no chip to switch with");
    if (slot->block || next->block) return no("a blocker holds one of the two chips");
    if (!AnimationAssistant::main()->CanSwap(first, second))
        return no("the two chips cannot be swapped now");
    return true;
}

float BoosterSwitch::RotationFor(Side side) {
    switch (side) {
        case Side::Top:
            return 180;
        case Side::Right:
            return 90;
        case Side::Left:
            return -90;
        default:
            return 0;
    }
}

void BoosterSwitch::Capture() {
    if (capturing_) return;
    capturing_ = true;
    // The hold goes with this component: a hand destroyed while armed gives the swipes back.
    ControlAssistant::swap().Hold(*this, [this](Chip* chip, Side s) {
        if (!chip) return;
        const Slot* slot = chip->slot();
        const Slot* next = slot ? (*slot)[s] : nullptr;
        if (!next) return;
        firstChip = chip;
        secondChip = next->GetChip();
        side = s;
        swipeFrame_ = Time::frameCount();
    });
}

void BoosterSwitch::Release() {
    if (!capturing_) return;
    capturing_ = false;
    ControlAssistant::swap().Release(*this);
}

Routine BoosterSwitch::Act() {
    BoosterAnimation& hand = animation;
    hand.Hide();
    co_await Utils::WaitFor(&BoardAtRest, booster_timing::kActRest);

    for (;;) {
        firstChip.reset();
        secondChip.reset();
        side = Side::Null;
        Capture();
        waiting_ = true;
        // A swipe towards an empty cell captures no second chip; one the swap would refuse is
        // let go. Either way the hand waits for the next.
        for (;;) {
            if (firstChip && secondChip && CanSwitch(firstChip.get(), side)) break;
            firstChip.reset();
            secondChip.reset();
            co_await NextFrame();
        }
        waiting_ = false;
        Release();
        const Slot* from = firstChip->slot();
        TookTarget(from->x, from->y, side, swipeFrame_);

        hand.Show(firstChip->slot()->gameObject().position(), RotationFor(side));
        co_await WaitSeconds(kSwapSeconds);

        // The board may have changed meanwhile; a pair the swap would refuse now spends nothing.
        AnimationAssistant* animation = AnimationAssistant::main();
        SessionAssistant* session = SessionAssistant::main();
        if (CanSwitch(firstChip.get(), side) && TakeBoosterItem(kItem)) {
            animation->SwapTwoItem(firstChip.get(), secondChip.get(), true);
            // The forced swap counts a swap event and uses a move when it completes.
            session->swapEvent -= 1;
            session->movesCount += 1;
            break;
        }
        hand.Hide();
    }

    while (hand.Playing())
        co_await NextFrame();
    hand.Hide();
    co_await ShowFieldPage();
}

}  // namespace cf
