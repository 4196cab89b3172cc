#include "board/slot_teleport.h"

#include <algorithm>

#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/session_assistant.h"

namespace cf {

void SlotTeleport::Configure(const Props& p) {
    p.CheckKnown({"delay"});
    Settings s;
    s.delay = p.Float("delay", s.delay);
    settings_.Set(s);
}

void SlotTeleport::ConfigureLike(const Component& configured) {
    settings_.ShareFrom(static_cast<const SlotTeleport&>(configured).settings_);
}

int2 SlotTeleport::ConvertIDtoPosition(int teleportID) {
    // Floor division, so that code 0 names the row above the board rather than a cell.
    int n = teleportID - 1;
    int row = n >= 0 ? n / LevelProfile::maxSize
                     : -((-n + LevelProfile::maxSize - 1) / LevelProfile::maxSize);
    int x = n - LevelProfile::maxSize * row;
    return {x, LevelProfile::InPlay().height - 1 - row};
}

void SlotTeleport::Initialize() {
    if (!enabled()) return;
    if (!slot) slot = GetComponent<Slot>();
    int2 p = ConvertIDtoPosition(targetID);
    Slot* t = Slot::GetSlot(p.x, p.y);
    if (!t) {
        if (slot && slot->slotTeleport == this) slot->slotTeleport.reset();
        world().Destroy(this);
        return;
    }
    target = t;
    t->teleportTarget = true;
}

void SlotTeleport::Start() {
    slot = GetComponent<Slot>();
    if (slot) slot->slotTeleport = this;
}

void SlotTeleport::Update() {
    Slot* t = target.get();
    Slot* s = slot.get();
    if (!t || !s) return;
    const SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    if (!session.CanIGravity()) return;
    Chip* c = s->GetChip();
    if (!c || !c->can_move || t->GetChip() || s->block || t->block) return;
    Vec3 at = c->gameObject().localPosition();
    if (at.x != 0 || at.y != 0) return;  // still arriving
    // A chip this teleport sent on in this board event is back through a loop of falls and
    // slides from the target to here. Sent again, the chips of a board that is not full could
    // circle for ever and it would never come to rest; it waits for the next event instead.
    if (sentEvent != session.eventCount) {
        sent.clear();
        sentEvent = session.eventCount;
    }
    if (std::find(sent.begin(), sent.end(), Ref<Chip>(c)) != sent.end()) return;
    const float now = Time::time();
    if (now < lastTime + settings().delay) return;
    lastTime = now;
    sent.emplace_back(c);
    AnimationAssistant::main()->TeleportChip(c, t);
}

}  // namespace cf
