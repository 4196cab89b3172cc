#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/level_start_links.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

void FieldAssistant::StartLevel() {
    StartRoutine(StartLevelRoutine());
}

Routine FieldAssistant::StartLevelRoutine() {
    ShowLoadingPage();
    while (InterfaceAnimating())
        co_await NextFrame();
    TakeLife();
    SessionAssistant* session = SessionAssistant::main();
    if (session) session->SetEnabled(false);
    SessionAssistant::Reset();
    co_await CreateField();
    auto level = LevelProfile::main();
    session = SessionAssistant::main();
    if (session) {
        session->SetEnabled(true);
        session->EventCounter();
    }
    if (level) BeginSession(level->target, level->limitation);
    PlaceGameCamera({0, 20, -10});
}

}  // namespace cf
