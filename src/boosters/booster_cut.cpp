/*
 * Runs the spoon's strike as one routine: it waits for the board to rest, lets PickCell set the
 * target, plays the animation and, after a fixed delay, applies the effect if an item could be
 * taken. Act and Leave share held_, so whichever ends the strike also stops the panel from
 * playing.
 */
#include "boosters/booster_cut.h"

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/utils.h"
#include "boosters/booster_timings.h"
#include "chips/chip.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"

namespace cf {

namespace {
// The panel the component stands on.
CPanel* PanelOf(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent())
        if (CPanel* panel = p->GetComponent<CPanel>()) return panel;
    return nullptr;
}
}  // namespace

bool BoosterCut::Accepts(const Slot& slot) {
    const Chip* chip = slot.GetChip();
    return !chip || chip->chipType != "SugarChip";
}

void BoosterCut::Leave() {
    if (CPanel* panel = held_.get()) panel->SetPlaying(false);
    held_.reset();
}

Routine BoosterCut::Act() {
    BoosterAnimation& spoon = animation;
    spoon.Hide();
    co_await Utils::WaitFor(&BoardAtRest, booster_timing::kActRest);

    co_await PickCell(&Accepts);

    spoon.Show(target->gameObject().position());
    held_ = PanelOf(gameObject());
    if (CPanel* panel = held_.get()) panel->SetPlaying(true);
    co_await WaitSeconds(kStrikeSeconds);

    FieldAssistant* field = FieldAssistant::main();
    SessionAssistant* session = SessionAssistant::main();
    // The cell is tested before the item is taken, so a target that went away during the 0.91
    // second delay costs nothing.
    if (target && TakeBoosterItem(kItem)) {
        const int x = target->x, y = target->y;
        field->BlockCrush(x, y, false, false);
        field->JellyCrush(x, y);
        session->EventCounter();
        if (Chip* chip = target->GetChip()) chip->DestroyChip();
    }

    while (spoon.Playing())
        co_await NextFrame();
    spoon.Hide();
    // Released before ShowFieldPage, which waits until CPanel::uiAnimation is 0.
    if (CPanel* panel = held_.get()) panel->SetPlaying(false);
    held_.reset();
    co_await ShowFieldPage();
}

}  // namespace cf
