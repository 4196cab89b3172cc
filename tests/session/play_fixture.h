#pragma once
// A small board in play: built from text, then the session's routines run on it as in a level
// (outcome, goal, limit, match driver, weeds), without pages or camera.

#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "session/animation_assistant.h"
#include "session/control_assistant.h"
#include "session/session_assistant.h"
#include "support/board_fixture.h"
#include "ui/audio_assistant.h"

namespace cf::test {

class PlayTest : public BoardTest {
  protected:
    // Builds the board and starts the session of its level.
    bool Play(const BoardLayout& layout) {
        if (!Build(layout)) return false;
        session().StartSession(LevelProfile::main()->target, LevelProfile::main()->limitation);
        return true;
    }
    // The board has been at rest for half a second.
    bool Rest(float maxSeconds = 30) {
        float held = 0;
        return RunUntil(
            [&] {
                held = session().CanIWait() ? held + world().fixedStep : 0;
                return held > 0.5f;
            },
            maxSeconds);
    }
    // The player's swipe of the chip at (x, y) towards `side`, played to rest.
    void Swipe(int x, int y, Side side) {
        ControlAssistant::RequestSwap(ChipAt(x, y), side);
        Rest();
    }
    AnimationAssistant& animation() { return *AnimationAssistant::main(); }
    const SoundJournal& sounds() { return world().Get<SoundJournal>(); }
};

}  // namespace cf::test
