// Choosing a level: the map's level buttons and the end-of-level pages come here.

#include "board/level_profile.h"
#include "platform/errors.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

namespace cf {

void Level::LoadLevel(int level) {
    LoadLevel(Get(level));
}

void Level::LoadLevel(std::shared_ptr<LevelProfile> profile) {
    if (CPanel::uiAnimation() > 0 || !profile) return;
    LevelProfile::main() = std::move(profile);
    UserProfile* user = ProfileAssistant::Profile();
    Require(UIAssistant::main(), "UIAssistant")
        .ShowPage(user && (*user)[item::kLive] >= 1 ? "LevelSelectedPopup" : "NotEnoughLives");
}

}  // namespace cf
