#include "board/slot_teleport.h"

#include "board/level_profile.h"
#include "board/slot.h"
#include "platform/props.h"
#include "platform/world.h"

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

// The teleport step (moving a resting chip to a free target) is written with the falling rules.
void SlotTeleport::Update() {}

}  // namespace cf
