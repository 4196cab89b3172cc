#include "board/slot_gravity.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/slot.h"
#include "board/slot_generator.h"
#include "board/slot_teleport.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/session_assistant.h"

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
    Settings s;
    std::string g = p.String("gravityDirection", SideName(s.gravityDirection));
    if (!ParseSide(g, s.gravityDirection)) p.Fail("gravityDirection", "unknown side '" + g + "'");
    std::string f = p.String("fallingDirection", SideName(s.fallingDirection));
    if (!ParseSide(f, s.fallingDirection)) p.Fail("fallingDirection", "unknown side '" + f + "'");
    settings_.Set(s);
    Apply();
}

void SlotGravity::ConfigureLike(const Component& configured) {
    settings_.ShareFrom(static_cast<const SlotGravity&>(configured).settings_);
    Apply();
}

void SlotGravity::Apply() {
    gravityDirection = settings_->gravityDirection;
    fallingDirection = settings_->fallingDirection;
}

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
}

namespace {

// The chip stands exactly on its slot (a chip always lives under its slot's object).
bool Resting(const Chip& c) {
    Vec3 p = c.gameObject().localPosition();
    return p.x == 0 && p.y == 0;
}

}  // namespace

void SlotGravity::Update() {
    if (React() == Reaction::Settled) Sleep();
}

bool SlotGravity::Settled() {
    // Only what a change of this or a neighbouring cell undoes (Slot::ContentsChanged wakes
    // it then); a chip on its way or waiting for the session's gate keeps it awake.
    Slot* s = slot.get();
    if (!s) return true;
    Chip* c = s->GetChip();
    if (!c) return true;
    if (!c->can_move || !Resting(*c)) return false;
    Slot* t = (*s)[gravityDirection];
    if (!t || !t->gravity) return true;
    if (!t->GetChip()) return false;
    if (chip.get() != c) chip = c;
    return !SlideTarget(+1) && !SlideTarget(-1);
}

namespace {

// RotateSide for every side and the turns a slide needs (-2, -1, +1, +2), worked out at compile
// time: every slot asks for them every frame.
constexpr auto kTurns = [] {
    std::array<std::array<Side, 5>, kSideCount> t{};
    for (int i = 0; i < kSideCount; ++i)
        for (int k = -2; k <= 2; ++k)
            t[i][k + 2] = Utils::RotateSide(static_cast<Side>(i), k);
    return t;
}();
constexpr Side Turn(Side s, int k) {
    return kTurns[SideIndex(s)][k + 2];
}
static_assert(Turn(Side::Bottom, 1) == Side::BottomLeft && Turn(Side::Bottom, 2) == Side::Left);
static_assert(Turn(Side::Bottom, -1) == Side::BottomRight && Turn(Side::Top, -2) == Side::Left);

}  // namespace

void SlotGravity::GravityReaction() {
    React();
}

SlotGravity::Reaction SlotGravity::React() {
    // The slots' own state is read before the session's gate: it is cheaper, and most slots
    // have nothing to hand on. Both are plain reads, so the order changes nothing. Where it
    // hands nothing on, what it read answers Settled too, and is not read twice.
    Slot* s = slot.get();
    if (!s) return Reaction::Settled;
    Chip* c = s->GetChip();
    if (chip.get() != c) chip = c;  // a Ref costs a count change: only when it differs
    if (!c) return Reaction::Settled;
    if (!c->can_move || !Resting(*c)) return Reaction::Waiting;
    Slot* t = (*s)[gravityDirection];
    if (!t || !t->gravity) return Reaction::Settled;
    Slot* to = t;
    if (t->GetChip()) {
        // Both slides are tried; when both are open the chip ends in the second one's slot,
        // and the order is drawn so that each side has half the chances. The draw is made
        // only when a slide is open: resting chips ask every frame.
        Slot* left = SlideTarget(+1);
        Slot* right = SlideTarget(-1);
        if (!left && !right) return Reaction::Settled;
        if (!Allowed()) return Reaction::Waiting;
        to = left && right ? (world().random().Value() > 0.5f ? right : left)
                           : (left ? left : right);
    } else if (!Allowed()) {
        return Reaction::Waiting;
    }
    to->SetChip(c);
    // Handing on changed this cell and its neighbours: read them again.
    return Settled() ? Reaction::Settled : Reaction::Waiting;
}

bool SlotGravity::Allowed() {
    return Require(SessionAssistant::main(), "SessionAssistant").CanIGravity();
}

void SlotGravity::SlideLeft() {
    if (Slot* t = SlideTarget(+1)) t->SetChip(chip.get());
}

void SlotGravity::SlideRight() {
    if (Slot* t = SlideTarget(-1)) t->SetChip(chip.get());
}

Slot* SlotGravity::SlideTarget(int k) {
    Slot* s = slot.get();
    if (!s || !chip) return nullptr;
    const Side g = gravityDirection;
    Slot* t = (*s)[Turn(g, k)];
    if (!t || !t->gravity || !t->GetShadow() || t->GetChip()) return nullptr;
    // The corner between the two slots must be open: two walls around it close it.
    const Side side = Turn(g, 2 * k);
    Slot* down = (*s)[g];
    Slot* beside = (*s)[side];
    bool open = (down && (*down)[side]) || (beside && (*beside)[g]);
    if (!open) return nullptr;
    if (t->GetChipShadow()) return nullptr;
    return t;
}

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
    // Every slot's slides read the shadows around it.
    for (SlotGravity* g : w.FindAll<SlotGravity>(true))
        g->Wake();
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
