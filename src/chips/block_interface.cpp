/*
 * Limits unforced hits to one per board event by comparing event counts, and mirrors a blocker's
 * state into the field's grid.
 */
#include "chips/block_interface.h"

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "platform/errors.h"
#include "session/session_assistant.h"

namespace cf {

namespace {
int CurrentEvent() {
    return Require(SessionAssistant::main(), "SessionAssistant").eventCount;
}
}  // namespace

bool BlockInterface::HitAlreadyTaken(bool force) const {
    // After a hit in event 7, another unforced one waits for a different count.
    return !force && eventCountBorn == CurrentEvent();
}

void BlockInterface::TakeHit() {
    eventCountBorn = CurrentEvent();
}

void BlockInterface::ShowInField(int code) const {
    const Slot* s = slot.get();
    const FieldAssistant& fa = Require(FieldAssistant::main(), "FieldAssistant");
    // Without a slot or field, or outside the grid, nothing is written.
    if (s && fa.field && fa.field->blocks.Inside(s->x, s->y)) fa.field->blocks(s->x, s->y) = code;
}

}  // namespace cf
