#pragma once
// Boards in play for the powerups' tests: set a powerup off, let the board come to rest with
// every ladybird landed, and count what is left.

#include <string>

#include "board/slot.h"
#include "chips/chip.h"
#include "chips/ladybird.h"
#include "session/play_fixture.h"

namespace cf::test {

// A level that neither its score nor its moves end while a test plays it.
inline void EndlessLevel(LevelProfile& l) {
    l.moveCount = 1000;
    l.firstStarScore = l.secondStarScore = l.thirdStarScore = 10000000;
}

class PowerupTest : public PlayTest {
  protected:
    // A board of `rows` in play (see EndlessLevel), without generators unless asked.
    bool PlayBoard(std::vector<std::string> rows, bool generators = false) {
        BoardLayout layout{
            .chips = std::move(rows), .generators = generators, .edit = EndlessLevel};
        return Play(layout);
    }
    // The board of `layout` in play without the session's routines: nothing is matched, hinted
    // or shuffled, so what the powerups do is all that happens.
    bool Quiet(BoardLayout layout) {
        if (!layout.edit) layout.edit = EndlessLevel;
        if (!Build(layout)) return false;
        session().EnterPhase(LevelPhase::Playing);
        return true;
    }
    bool Quiet(std::vector<std::string> rows) {
        BoardLayout layout{.chips = std::move(rows), .generators = false};
        return Quiet(layout);
    }
    // Sets the chip at (x, y) off as a later event would.
    void Fire(int x, int y) {
        session().EventCounter();
        if (Chip* c = ChipAt(x, y)) c->DestroyChip();
    }
    int FlyingLadybirds() { return Ladybird::InFlight(); }
    // The board has rested for `held` seconds and no ladybird is in the air.
    bool Settle(float maxSeconds = 60, float held = 1.5f) {
        float rest = 0;
        return RunUntil(
            [&] {
                bool still = session().CanIWait() && FlyingLadybirds() == 0;
                rest = still ? rest + world().fixedStep : 0;
                return rest > held;
            },
            maxSeconds);
    }
    // Chips on the board with this type name.
    int CountOnBoard(const std::string& type) {
        int n = 0;
        for (Slot* s : Slot::all().Slots())
            if (Chip* c = s->GetChip(); c && c->chipType == type) ++n;
        return n;
    }
    int EmptyCells() {
        int n = 0;
        for (Slot* s : Slot::all().Slots())
            if (!s->GetChip()) ++n;
        return n;
    }
};

}  // namespace cf::test
