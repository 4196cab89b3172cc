/*
 * Turns the button's message into a routine on the session: wait for rest, force a shuffle, then
 * take the item. The busy flag lives in the world's statics, so all shakers of one world share it.
 */
#include "boosters/booster_shake.h"

#include "board/utils.h"
#include "boosters/booster_timings.h"
#include "boosters/booster_tools.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

namespace {
struct ShakeStatics {
    bool busy = false;
};

// Clears `busy` however the shake ends, also when the level is quit under it.
struct BusyHold {
    BusyHold() { BoosterShake::busy() = true; }
    ~BusyHold() {
        // The world may already be gone when the routine is destroyed, so busy(), which needs a
        // current one, is not used here.
        if (World* w = World::CurrentOrNull()) w->Get<ShakeStatics>().busy = false;
    }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
};

Routine Shake(Ref<SessionAssistant> session) {
    BusyHold hold;
    co_await Utils::WaitFor(&BoardAtRest, booster_timing::kActRest);
    if (!session) co_return;
    co_await WaitForRoutine(session->StartRoutine(session->Shuffle(true)));
    // Taken last, so a shake that ends before its shuffle does costs nothing.
    TakeBoosterItem(BoosterShake::kItem);
}
}  // namespace

bool& BoosterShake::busy() {
    return World::Current().Get<ShakeStatics>().busy;
}

void BoosterShake::Activate() {
    SessionAssistant* session = SessionAssistant::main();
    if (busy()) return;
    session->StartRoutine(Shake(Ref<SessionAssistant>(session)));
}

bool BoosterShake::OnMessage(std::string_view name, const std::any&) {
    if (name != kMessage) return false;
    Activate();
    return true;
}

}  // namespace cf
