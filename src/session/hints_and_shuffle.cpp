// The hint and the shuffle of a resting board. The session starts both with every level; they
// do nothing until the board's hint flash and shuffle are built.

#include "session/session_assistant.h"

namespace cf {

Routine SessionAssistant::ShowingHintRoutine() {
    co_return;
}

Routine SessionAssistant::ShuffleRoutine() {
    co_return;
}

}  // namespace cf
