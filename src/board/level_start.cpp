/*
 * Starts a level as a coroutine: it waits behind the loading page for the interface to settle,
 * takes a life, resets the session, builds the field and only then begins the session and places
 * the camera.
 */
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
    // A newer level start takes over: this one stops at its next wait.
    const int start = ++start_;
    // Counts this start out again however it ends, early return or exception included.
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(startsRunning_);
    ShowLoadingPage();
    while (InterfaceAnimating()) {
        co_await NextFrame();
        if (start != start_) co_return;
    }
    // After the wait, so a start overtaken while the interface animates costs no life.
    TakeLife();
    Require(SessionAssistant::main(), "SessionAssistant").SetEnabled(false);
    SessionAssistant::Reset();
    co_await CreateField();
    if (start != start_) co_return;
    SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    session.SetEnabled(true);
    session.EventCounter();
    const LevelProfile& level = LevelProfile::InPlay();
    BeginSession(level.target, level.limitation);
    PlaceGameCamera({0, 20, -10});
}

}  // namespace cf
