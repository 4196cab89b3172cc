#pragma once
// The game scene with a level on the board, for the commands that show the game: the window,
// the screenshots and the render benchmark.

#include <cstdint>
#include <memory>
#include <string>

#include "session/headless_play.h"

namespace cf {
class World;
class LevelProfile;
}  // namespace cf

namespace cf::app {

// A campaign level by number ("3") or a level file by path; GameError naming it when there is
// no such level.
std::shared_ptr<LevelProfile> ResolveLevel(const std::string& text);

// Makes the level the one in play and starts it as the level popup's play button does; steps
// frames until its board stands and the camera has glided onto it (bounded in game time).
// Throws GameError when the board does not come up.
void StartLevelAndSettle(World& world, std::shared_ptr<LevelProfile> level);

// Headless, on the level in play: makes the moves of `play` (each once the board rests), then
// steps `frames` more frames from the one in which the last move was made (from now when there
// are none), or with `play.untilEnd` from the one in which the end page stands. Throws GameError
// when the moves are not all made, or the level not decided, within `play.maxSeconds`.
void PlayMovesThenStep(World& world, const PlayOptions& play, long long frames);

}  // namespace cf::app
