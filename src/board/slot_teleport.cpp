#include "board/slot_teleport.h"

#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/session_assistant.h"

namespace cf {

void SlotTeleport::Configure(const Props& p) {
    p.CheckKnown({"delay"});
    delay = p.Float("delay", delay);
}

int2 SlotTeleport::ConvertIDtoPosition(int teleportID) {
    // Floor division, so that code 0 names the row above the board rather than a cell.
    int n = teleportID - 1;
    int row = n >= 0 ? n / LevelProfile::maxSize
                     : -((-n + LevelProfile::maxSize - 1) / LevelProfile::maxSize);
    int x = n - LevelProfile::maxSize * row;
    auto level = LevelProfile::main();
    int height = level ? level->height : 0;
    return {x, height - 1 - row};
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
    SessionAssistant* session = SessionAssistant::main();
    if (!session || !session->CanIGravity()) return;
    Chip* c = s->GetChip();
    if (!c || !c->can_move || t->GetChip() || s->block || t->block) return;
    Vec3 at = c->gameObject().localPosition();
    if (at.x != 0 || at.y != 0) return;  // still arriving
    const float now = Time::time();
    if (now < lastTime + delay) return;
    lastTime = now;
    if (AnimationAssistant* animation = AnimationAssistant::main()) animation->TeleportChip(c, t);
}

}  // namespace cf
