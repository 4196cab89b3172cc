#include "boosters/booster_cut.h"

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"

namespace cf {

namespace {
bool BoardAtRest() {
    SessionAssistant* s = SessionAssistant::main();
    return s && s->CanIWait();
}

// The panel the component stands on.
CPanel* PanelOf(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent())
        if (CPanel* panel = p->GetComponent<CPanel>()) return panel;
    return nullptr;
}
}  // namespace

void BoosterCut::Configure(const Props& p) {
    p.CheckKnown({"spoon"});
    spoon.templateKey = p.String("spoon", spoon.templateKey);
    if (spoon.templateKey.empty()) p.Fail("spoon", "names no content template");
}

bool BoosterCut::Accepts(const Slot& slot) {
    const Chip* chip = slot.GetChip();
    return !chip || chip->chipType != "SugarChip";
}

void BoosterCut::OnEnable() {
    SetBoardInput(false);
    StartRoutine(CutRoutine());
}

void BoosterCut::OnDisable() {
    SetBoardInput(true);
    waiting_ = false;
    spoon.Hide();
    if (CPanel* panel = held_.get()) panel->SetPlaying(false);
    held_.reset();
}

Routine BoosterCut::CutRoutine() {
    spoon.Hide();
    co_await Utils::WaitFor(&BoardAtRest, 0.1f);

    waiting_ = true;
    Ref<Slot> target;
    for (;;) {
        if (Slot* tapped = TappedSlot()) target = tapped;
        if (target && Accepts(*target)) break;
        co_await NextFrame();
    }
    waiting_ = false;

    spoon.Show(target->gameObject().position());
    held_ = PanelOf(gameObject());
    if (CPanel* panel = held_.get()) panel->SetPlaying(true);
    co_await WaitSeconds(kStrikeSeconds);

    FieldAssistant* field = FieldAssistant::main();
    SessionAssistant* session = SessionAssistant::main();
    if (target && field && session && TakeBoosterItem(kItem)) {
        const int x = target->x, y = target->y;
        field->BlockCrush(x, y, false, false);
        field->JellyCrush(x, y);
        session->EventCounter();
        if (Chip* chip = target->GetChip()) chip->DestroyChip();
    }

    while (spoon.Playing())
        co_await NextFrame();
    spoon.Hide();
    if (CPanel* panel = held_.get()) panel->SetPlaying(false);
    held_.reset();
    co_await ShowFieldPage();
}

}  // namespace cf
