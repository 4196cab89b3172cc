#pragma once
// What a play did that the board at its end does not show: the powerups made and set off, by
// kind, and the shuffles of a board without moves. One tally per world, so each play of the
// simulator (a world of its own) counts only itself. The looks read it too (the callout on a
// big cascade, the camera's shake on the largest blasts); counting never changes the play.

#include <functional>
#include <map>
#include <string>

namespace cf {

struct PlayTally {
    // Looked up by name without making a string (the camera's shake asks every frame).
    using Counts = std::map<std::string, int, std::less<>>;
    Counts made;    // powerup name -> count
    Counts setOff;  // chip type of the powerup -> count
    int shuffles = 0;
    int combinations = 0;  // solutions the match driver claimed
    int mixes = 0;         // powerup pairs swapped together whose mix ran

    // The tally of the current world.
    static PlayTally& Current();
};

}  // namespace cf
