#pragma once
// What a play did that the board at its end does not show: the powerups made and set off, by
// kind, and the shuffles of a board without moves. One tally per world, so each play of the
// simulator (a world of its own) counts only itself.

#include <map>
#include <string>

namespace cf {

struct PlayTally {
    std::map<std::string, int> made;    // powerup name -> count
    std::map<std::string, int> setOff;  // chip type of the powerup -> count
    int shuffles = 0;

    // The tally of the current world.
    static PlayTally& Current();
};

}  // namespace cf
