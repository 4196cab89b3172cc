#pragma once
// A whole level played headless in a fresh game world, as `chipfall run` plays it, with what the
// world holds once the level's remains have gone.

#include <cstdint>
#include <functional>
#include <memory>

#include "session/headless_play.h"

namespace cf {
class LevelProfile;
class World;
}  // namespace cf

namespace cf::test {

struct LevelPlay {
    PlayOutcome outcome;
    // The session's activity counters, a moment after the play ended.
    int animate = -1, matching = -1, gravity = -1;
    size_t chips = 0, lines = 0;  // chips and lightning lines left in the world
    size_t routines = 0;          // live routines
};

// A game world on the source tree's data, with a fresh profile in memory and its scene built.
std::unique_ptr<World> GameWorld(uint64_t seed);

// Called with the fresh world current, after its scene is built and before the play.
using WorldSetup = std::function<void(World&)>;

// Plays `level` in a fresh GameWorld(seed); bad data or an impossible request throws.
LevelPlay PlayLevel(std::shared_ptr<LevelProfile> level, const PlayOptions& options, uint64_t seed,
                    const WorldSetup& setup = {});
// The same for a level of the campaign.
LevelPlay PlayLevel(int number, const PlayOptions& options, uint64_t seed,
                    const WorldSetup& setup = {});

}  // namespace cf::test
