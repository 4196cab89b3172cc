/*
 * Writes a part-played campaign into the world's preferences and scrolls the level map in small
 * steps, stepping frames in between. The progress has to be seeded before the game scene is built;
 * scrolling needs a map already shown.
 */
#include "app/map_shot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "ui/level_map.h"

namespace cf::app {

void SeedMapProgress(World& world, int level) {
    PrefStore& prefs = world.prefs();
    prefs.SetInt("FirstPass", 1);
    prefs.SetInt("Profile_current_level", level);
    prefs.SetString("Profile_inventory", "live:5;seed:300");
    std::string scores;
    for (int n = 1; n < level; ++n) {
        auto profile = Level::Get(n);
        if (!profile) break;
        // Levels 1, 2, 3, 4 get 1, 2, 3, 1 stars. The score is one point above that star's
        // threshold: a first star at 500 gives level 1 the entry "1:501".
        const int stars = (n - 1) % 3 + 1;
        const int score = 1 + (stars == 1   ? profile->firstStarScore
                               : stars == 2 ? profile->secondStarScore
                                            : profile->thirdStarScore);
        scores += (scores.empty() ? "" : ";") + std::to_string(n) + ":" + std::to_string(score);
    }
    prefs.SetString("Profile_score", scores);
}

void ScrollMap(World& world, float pixels) {
    WorldScope scope(world);
    LevelMap* map = LevelMap::main();
    if (!map || !map->shown()) throw GameError("no level map is shown to scroll");
    const float step = static_cast<float>(world.screen().height) / 4;
    // Steps are a quarter of the screen height, the last one shorter: 500 pixels on an 800 high
    // screen go as 200, 200, 100.
    for (float left = std::abs(pixels); left > 0; left -= step) {
        const float move = std::min(step, left);
        // The map goes up as its content comes down the screen.
        map->Move({0, pixels > 0 ? -move : move});
        map->inertion = {};
        world.RunFrames(2);
    }
}

}  // namespace cf::app
