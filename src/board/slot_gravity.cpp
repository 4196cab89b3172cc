#include "board/slot_gravity.h"

#include <algorithm>
#include <vector>

#include "board/slot.h"
#include "board/slot_generator.h"
#include "board/slot_teleport.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

bool ParseSide(const std::string& name, Side& out) {
    for (int i = 0; i < kSideCount; ++i)
        if (name == SideName(static_cast<Side>(i))) {
            out = static_cast<Side>(i);
            return true;
        }
    return false;
}

void SlotGravity::Configure(const Props& p) {
    p.CheckKnown({"gravityDirection", "fallingDirection"});
    std::string g = p.String("gravityDirection", SideName(gravityDirection));
    if (!ParseSide(g, gravityDirection)) p.Fail("gravityDirection", "unknown side '" + g + "'");
    std::string f = p.String("fallingDirection", SideName(fallingDirection));
    if (!ParseSide(f, fallingDirection)) p.Fail("fallingDirection", "unknown side '" + f + "'");
}

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
}

void SlotGravity::Update() {
    GravityReaction();
}

// The falling rules (hand-on along gravity, diagonal slides into shadow) are written here with
// the chip motion; until then chips stay in the slot they were given.
void SlotGravity::GravityReaction() {}
void SlotGravity::SlideLeft() {}
void SlotGravity::SlideRight() {}

void SlotGravity::Reshading() {
    World& w = World::Current();
    for (SlotGravity* g : w.FindAll<SlotGravity>())
        g->shadow = true;
    auto generators = w.FindAll<SlotGenerator>();
    auto lit = [](Slot* s) {
        if (SlotGravity* g = s->slotGravity.get()) g->shadow = false;
    };
    auto shadowed = [](Slot* s) { return s->slotGravity && s->slotGravity->shadow; };
    auto next = [](Slot* s) {
        return s->slotGravity ? (*s)[s->slotGravity->gravityDirection] : nullptr;
    };

    std::vector<Slot*> visited;
    auto seen = [&](Slot* s) {
        return std::find(visited.begin(), visited.end(), s) != visited.end();
    };
    for (SlotGenerator* gen : generators) {
        visited.clear();
        Slot* start = gen->slot.get();
        for (Slot* s = start; s && !s->block && shadowed(s) && !seen(s); s = next(s)) {
            lit(s);
            visited.push_back(s);
        }
        if (start) lit(start);
    }

    bool anyTeleport = false;
    for (SlotTeleport* t : w.FindAll<SlotTeleport>())
        if (t->target) anyTeleport = true;
    if (!anyTeleport) return;
    for (SlotGenerator* gen : generators) {
        visited.clear();
        Slot* start = gen->slot.get();
        for (Slot* s = start; s && !s->block && !seen(s);) {
            lit(s);
            visited.push_back(s);
            SlotTeleport* t = s->slotTeleport.get();
            s = t && t->target ? t->target.get() : next(s);
        }
        if (start) lit(start);
    }
}

}  // namespace cf
