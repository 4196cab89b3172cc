/*
 * Passes each outside step of a level start on to the subsystem that does it; the UI assistant,
 * the session and the game camera are reached through main() and must exist before their function
 * is called.
 */
#include "board/level_start_links.h"

#include "board/slot.h"
#include "boosters/su_booster_button.h"
#include "platform/errors.h"
#include "platform/scene_object.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf {

void ShowLoadingPage() {
    UIAssistant::main()->ShowPage("Loading");
}

bool InterfaceAnimating() {
    return CPanel::uiAnimation() >= 1;
}

void TakeLife() {
    UserProfile* profile = ProfileAssistant::Profile();
    // Checked before the count is touched: a missing profile stops the level start with an error.
    if (!profile) throw GameError("a level started before the player's profile was read");
    (*profile)[item::kLive] -= 1;
}

void BeginSession(FieldTarget target, Limitation limitation) {
    SessionAssistant::main()->StartSession(target, limitation);
}

void PlaceGameCamera(Vec3 position) {
    GameCamera::main()->gameObject().SetPosition(position);
}

void PlaceStartUpBoosters() {
    SUBoosterButton::Generate(Slot::folder().get());
}

}  // namespace cf
