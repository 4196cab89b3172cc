/*
 * Fetches the tally that the current world holds for itself.
 */
#include "session/play_tally.h"

#include "platform/world.h"

namespace cf {

PlayTally& PlayTally::Current() {
    return World::Current().Get<PlayTally>();
}

}  // namespace cf
