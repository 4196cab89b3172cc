/*
 * Both PlayLevel overloads wrap their level in a callable and pass it to Play, which builds a
 * world, plays the level in it and then reads what is left.
 */
#include "support/level_play.h"

#include <functional>

#include "board/level_profile.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf::test {

std::unique_ptr<World> GameWorld(uint64_t seed) {
    std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, seed);
    WorldScope scope(*world);
    // The store goes in before the scene is built, so that whatever the build reads from the
    // preferences comes from this empty one.
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    BuildGameScene(*world);
    return world;
}

namespace {

// `level` is read once the world is current (a campaign level lives in its world).
LevelPlay Play(const std::function<std::shared_ptr<LevelProfile>()>& level,
               const PlayOptions& options, uint64_t seed, const WorldSetup& setup) {
    std::unique_ptr<World> world = GameWorld(seed);
    // GameWorld's own scope ended when it returned, so the world is made current again. Declared
    // after the world, this scope also ends before it.
    WorldScope scope(*world);
    if (setup) setup(*world);
    LevelPlay p;
    p.outcome = PlayHeadless(*world, level(), options);
    world->RunFrames(120);  // the board's remains go
    // Without a session assistant the three counters keep their -1.
    if (SessionAssistant* s = SessionAssistant::main()) {
        p.animate = s->animate;
        p.matching = s->matching;
        p.gravity = s->gravity;
    }
    p.chips = world->Count<Chip>(true);
    p.lines = world->Count<LineRenderer>(true);
    p.routines = world->liveRoutineCount();
    return p;
}

}  // namespace

LevelPlay PlayLevel(std::shared_ptr<LevelProfile> level, const PlayOptions& options, uint64_t seed,
                    const WorldSetup& setup) {
    return Play([&level] { return level; }, options, seed, setup);
}

LevelPlay PlayLevel(int number, const PlayOptions& options, uint64_t seed,
                    const WorldSetup& setup) {
    return Play([number] { return Level::Get(number); }, options, seed, setup);
}

}  // namespace cf::test
