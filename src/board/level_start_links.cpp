#include "board/level_start_links.h"

#include "platform/scene_object.h"
#include "ui/game_camera.h"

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

void PlaceGameCamera(Vec3 position) {
    if (GameCamera* camera = GameCamera::main()) camera->gameObject().SetPosition(position);
}

// The start-up boosters are not built yet.
void PlaceStartUpBoosters() {}

}  // namespace cf
