#include "board/level_start_links.h"

#include "board/slot.h"
#include "boosters/su_booster_button.h"
#include "platform/scene_object.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf {

void ShowLoadingPage() {
    if (UIAssistant* ui = UIAssistant::main()) ui->ShowPage("Loading");
}

bool InterfaceAnimating() {
    return CPanel::uiAnimation() >= 1;
}

void TakeLife() {
    if (UserProfile* profile = ProfileAssistant::Profile()) (*profile)["live"] -= 1;
}

void BeginSession(FieldTarget target, Limitation limitation) {
    if (SessionAssistant* session = SessionAssistant::main())
        session->StartSession(target, limitation);
}

void PlaceGameCamera(Vec3 position) {
    if (GameCamera* camera = GameCamera::main()) camera->gameObject().SetPosition(position);
}

void PlaceStartUpBoosters() {
    SUBoosterButton::Generate(Slot::folder().get());
}

}  // namespace cf
