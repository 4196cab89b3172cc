#include "chips/block_interface.h"

#include "session/session_assistant.h"

namespace cf {

namespace {
int CurrentEvent() {
    SessionAssistant* s = SessionAssistant::main();
    return s ? s->eventCount : 0;
}
}  // namespace

bool BlockInterface::HitAlreadyTaken(bool force) const {
    return !force && eventCountBorn == CurrentEvent();
}

void BlockInterface::TakeHit() {
    eventCountBorn = CurrentEvent();
}

}  // namespace cf
