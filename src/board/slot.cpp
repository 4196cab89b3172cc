/*
 * Keeps the board's slots findable by cell, links them to their neighbours and moves chips between
 * them. Initialize registers the slots not yet known, then builds the links and falling
 * directions; walls come after it, since it sets every link afresh and clears the wall masks.
 * Placing a chip updates the holder, the chip's parent and the logical field together. Changes to
 * walls or chips end in ContentsChanged, which wakes the cell and the eight around it.
 */
#include "board/slot.h"

#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot_generator.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/score_bubble.h"

namespace cf {

namespace {
struct SlotStatics {
    SlotRegistry all;
    Ref<SceneObject> folder;
};
SlotStatics& Statics() {
    return World::Current().Get<SlotStatics>();
}

// Part of a board that is being taken down this frame.
bool Doomed(const SceneObject& o) {
    // The mark may sit only on the folder or another ancestor, so the whole parent chain is
    // checked.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->destroyPending()) return true;
    return false;
}

Field* LogicalField() {
    return Require(FieldAssistant::main(), "FieldAssistant").field.get();
}
}  // namespace

// --- SlotRegistry ---------------------------------------------------------------------------

const size_t* SlotRegistry::IndexOfSparse(int x, int y) const {
    auto it = byCell_.find(CellKey(x, y));
    return it == byCell_.end() ? nullptr : &it->second;
}

void SlotRegistry::Add(Slot* slot) {
    const size_t* known = IndexOf(slot->x, slot->y);
    // A cell whose slot has since been destroyed may be registered again: the new entry goes to
    // the end of order_, the index moves to it, and Slots() skips the dead one.
    if (known && order_[*known]) throw GameError("slot " + slot->key() + " is registered twice");
    if (Dense(slot->x, slot->y))
        dense_[slot->x * kDense + slot->y] = order_.size();
    else
        byCell_[CellKey(slot->x, slot->y)] = order_.size();
    order_.emplace_back(slot);
    // Tells ContentsChanged that the neighbours it cached may be out of date.
    ++version_;
}

void SlotRegistry::Clear() {
    order_.clear();
    dense_ = Empty();
    byCell_.clear();
    ++version_;
}

Slot* SlotRegistry::Find(const std::string& key) const {
    auto sep = key.find('_');
    if (sep == std::string::npos) return nullptr;
    try {
        size_t a = 0, b = 0;
        int x = std::stoi(key.substr(0, sep), &a);
        int y = std::stoi(key.substr(sep + 1), &b);
        // Both numbers must use up their whole part: "3_4" gives (3, 4), while "3_4b" leaves one
        // character over and "_4" makes stoi throw, and both give null.
        if (a != sep || b != key.size() - sep - 1) return nullptr;
        return Find(x, y);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<Slot*> SlotRegistry::Slots() const {
    std::vector<Slot*> out;
    out.reserve(order_.size());
    for (const auto& r : order_)
        if (Slot* s = r.get()) out.push_back(s);
    return out;
}

// --- Slot -----------------------------------------------------------------------------------

SlotRegistry& Slot::all() {
    return Statics().all;
}
Ref<SceneObject>& Slot::folder() {
    return Statics().folder;
}

void Slot::Awake() {
    slotForChip = GetComponent<SlotForChip>();
    slotGravity = GetComponent<SlotGravity>();
    slotTeleport = GetComponent<SlotTeleport>();
}

Slot* Slot::GetSlot(int x, int y) {
    return all().Find(x, y);
}

Slot* Slot::FindNearSlot(int x, int y, Side side) {
    std::string name = ObjectName(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
    // A board being taken down this frame is no neighbour of the new one.
    for (SceneObject* o : World::Current().FindAllNamed(name))
        if (o->activeInHierarchy() && !Doomed(*o))
            if (Slot* s = o->GetComponent<Slot>()) return s;
    return nullptr;
}

void Slot::Initialize() {
    World& w = World::Current();
    SlotRegistry& reg = all();
    for (Slot* s : w.FindAll<Slot>())
        if (!Doomed(s->gameObject()) && !reg.Contains(s->key())) reg.Add(s);

    std::vector<Slot*> slots = reg.Slots();
    for (Slot* s : slots)
        if (s->linked_) throw GameError("the slots of this board are set up twice");
    for (Slot* s : slots) {
        s->linked_ = true;
        for (Side side : Utils::allSides)
            s->nearSlot[SideIndex(side)] = FindNearSlot(s->x, s->y, side);
        s->nearSlot[SideIndex(Side::Null)].reset();
        for (Side side : Utils::straightSides)
            s->wallMask[SideIndex(side)] = false;
    }
    // Needs the links made by the loop above. A slot whose gravity points to Bottom sets the
    // fallingDirection of the slot below to Top, the side chips arrive from; when two slots feed
    // one, the later in registration order wins.
    for (Slot* s : slots) {
        if (SlotGravity* g = s->slotGravity.get())
            if (Slot* t = (*s)[g->gravityDirection])
                if (t->slotGravity)
                    t->slotGravity->fallingDirection = Utils::MirrorSide(g->gravityDirection);
        if (SlotTeleport* tp = s->slotTeleport.get()) tp->Initialize();
    }
    for (Slot* s : slots)
        if (SlotGravity* g = s->slotGravity.get()) g->Wake();  // every link is new
}

void Slot::SetWall(Side side) {
    wallMask[SideIndex(side)] = true;
    // A link is cut from both ends, the neighbour's first, because the slot's own link is what
    // leads to it. Walls set earlier are gone over again without effect.
    for (Side s : Utils::straightSides) {
        if (!wallMask[SideIndex(s)]) continue;
        if (Slot* n = (*this)[s]) n->nearSlot[SideIndex(Utils::MirrorSide(s))].reset();
        nearSlot[SideIndex(s)].reset();
    }
    // A diagonal goes only when both its sides are walled here: Top with Right cuts TopRight, Top
    // alone leaves it open.
    for (Side d : Utils::slantedSides) {
        if (!wallMask[SideIndex(Utils::SideHorizontal(d))] ||
            !wallMask[SideIndex(Utils::SideVertical(d))])
            continue;
        if (Slot* n = (*this)[d]) n->nearSlot[SideIndex(Utils::MirrorSide(d))].reset();
        nearSlot[SideIndex(d)].reset();
    }
    ContentsChanged();
}

void Slot::SetChip(Chip* c) {
    if (!slotForChip || !c) return;
    // Written before the holder's early return, so a chip already in place still has its id and
    // power refreshed. SlotForChip::SetChip itself writes only the id.
    if (Field* f = LogicalField(); f && f->chips.Inside(x, y)) {
        f->chips(x, y) = c->id;
        f->powerUps(x, y) = c->powerId;
    }
    slotForChip->SetChip(c);
}

void Slot::SetScore(float s) {
    int points = SessionAssistant::ScorePoints(s);
    SessionAssistant::main()->score += points;
    ScoreBubble::Bubbling(points, gameObject().position());
}

void Slot::ContentsChanged() {
    auto wake = [](Slot* s) {
        if (!s) return;
        if (SlotGravity* g = s->slotGravity.get()) g->Wake();
        if (s->generator)
            if (SlotGenerator* gen = s->slotGenerator.get()) gen->Wake();
    };
    wake(this);
    // By place rather than by link: a wall cuts a link, not the rules' view of the cell.
    const SlotRegistry& reg = all();
    // Looked up again only when the registry has changed; cells without a slot stay null and wake
    // skips them.
    if (aroundVersion_ != reg.version()) {
        size_t k = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0) around_[k++] = reg.Find(x + dx, y + dy);
        aroundVersion_ = reg.version();
    }
    for (const Ref<Slot>& s : around_)
        wake(s.get());
}

bool Slot::GetShadow() const {
    return slotGravity ? slotGravity->shadow : false;
}

bool Slot::GetChipShadow() const {
    SlotGravity* own = slotGravity.get();
    if (!own) return false;
    Side side = own->fallingDirection;
    Slot* s = (*this)[side];
    // The cap of 40 steps ends the walk if falling directions lead round in a circle.
    for (int i = 0; i < 40; ++i) {
        if (!s || !s->gravity) return false;
        SlotGravity* g = s->slotGravity.get();
        if (!g) return false;
        if (s->GetChip() && g->gravityDirection == side) return true;
        side = g->fallingDirection;
        s = (*s)[side];
    }
    return false;
}

// --- SlotForChip ----------------------------------------------------------------------------

void SlotForChip::Awake() {
    slot = GetComponent<Slot>();
}

void SlotForChip::OnDestroy() {
    // Its chip, if it outlives it, has no holder any more and goes.
    if (Chip* c = chip.get()) c->Wake();
}

void SlotForChip::SetChip(Chip* c) {
    if (!c || chip == c) return;
    // The chip pushed out loses its parent before it is woken, so it finds itself without a
    // holder.
    if (Chip* old = chip.get()) {
        old->parentSlot.reset();
        old->Wake();
    }
    chip = c;
    c->Wake();
    c->gameObject().SetParent(&gameObject(), true);
    Field* f = LogicalField();
    // A chip with id 3 moving from (2, 5) to (2, 4) first sets the field at (2, 5) to -1, then at
    // (2, 4) to 3.
    if (SlotForChip* previous = c->parentSlot.get(); previous && previous != this) {
        previous->chip.reset();
        if (Slot* ps = previous->slot.get(); f && ps && f->chips.Inside(ps->x, ps->y))
            f->chips(ps->x, ps->y) = -1;
    }
    // Read before parentSlot is overwritten; its surroundings are woken last, once both holders
    // and the field agree.
    SlotForChip* previous = c->parentSlot.get();
    c->parentSlot = this;
    if (Slot* s = slot.get(); f && s && f->chips.Inside(s->x, s->y)) f->chips(s->x, s->y) = c->id;
    if (Slot* s = slot.get()) s->ContentsChanged();
    if (previous && previous != this)
        if (Slot* ps = previous->slot.get()) ps->ContentsChanged();
}

}  // namespace cf
