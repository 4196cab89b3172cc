/*
 * Polls each frame for the moment the player can leave the out-of-lives page, then loads the level
 * already chosen.
 */
#include "ui/no_lives_popup.h"

#include <algorithm>

#include "board/level_profile.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {

// A panel the page does not show stands over it (a message, a notice).
bool AnythingOver(const UIAssistant& ui, const UIAssistant::Page& page) {
    for (const Ref<CPanel>& panel : ui.panels) {
        if (!panel || !panel->gameObject().activeSelf()) continue;
        // Panels belonging to the page do not count as covering it.
        if (std::find(page.panels.begin(), page.panels.end(), panel) == page.panels.end())
            return true;
    }
    return false;
}

}  // namespace

void NoLivesPopup::Update() {
    const UIAssistant* ui = UIAssistant::main();
    const UserProfile* profile = ProfileAssistant::Profile();
    const auto& level = LevelProfile::main();
    if (!ui || !profile || !level || ui->GetCurrentPage() != kPage) return;
    // Nothing is remembered between frames, so a life that arrives while uiAnimation is above 0 is
    // acted on once that drops back.
    if (profile->Count(item::kLive) < 1 || CPanel::uiAnimation() > 0) return;
    const UIAssistant::Page* page = ui->FindPage(kPage);
    if (page && AnythingOver(*ui, *page)) return;
    Level::LoadLevel(level->level);
}

}  // namespace cf
