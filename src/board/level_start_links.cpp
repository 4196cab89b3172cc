#include "board/level_start_links.h"

namespace cf {

// The page manager is not built yet.
void ShowLoadingPage() {}
bool InterfaceAnimating() {
    return false;
}

// The profile's lives are not built yet.
void TakeLife() {}

// The session's routines (start, goal, limit, match driver, hints, shuffle, weeds) are not
// built yet.
void BeginSession(FieldTarget, Limitation) {}

// The game camera is not built yet.
void PlaceGameCamera(Vec3) {}

// The start-up boosters are not built yet.
void PlaceStartUpBoosters() {}

}  // namespace cf
