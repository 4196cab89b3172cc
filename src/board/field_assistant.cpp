/*
 * Serves the built board to the rest of the game: it creates chips in slots, swaps chips for
 * powerups and passes hits on to blockers, stones and jelly. The chip makers turn a colour id or
 * powerup name into a template key and end in CreateChip, which hands the new chip to its slot.
 * AddPowerup picks a cell, removes its chip and goes on through GetNewBomb. The logical field
 * tells whether a cell exists while the Slot objects hold its contents, so both must describe the
 * same board.
 */
#include "board/field_assistant.h"

#include <algorithm>

#include "board/content_assistant.h"
#include "board/field.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "board/utils.h"
#include "chips/block_interface.h"
#include "chips/chip.h"
#include "chips/chip_behaviour.h"
#include "chips/jelly.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"

namespace cf {

namespace {
struct FieldStatics {
    Ref<FieldAssistant> main;
};
}  // namespace

FieldAssistant* FieldAssistant::main() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<FieldStatics>().main.get() : nullptr;
}

// Both are defined here because the header only forward-declares Field, and the unique_ptr member
// needs the complete type to destroy one.
FieldAssistant::FieldAssistant() = default;
FieldAssistant::~FieldAssistant() = default;

void FieldAssistant::Configure(const Props& p) {
    p.CheckKnown({"slotoffset"});
    slotoffset = p.Float("slotoffset", slotoffset);
}

void FieldAssistant::Awake() {
    world().Get<FieldStatics>().main = this;
}

void FieldAssistant::OnDestroy() {
    auto& m = world().Get<FieldStatics>().main;
    if (m == this) m.reset();
}

int FieldAssistant::width() const {
    return field ? field->width : 0;
}
int FieldAssistant::height() const {
    return field ? field->height : 0;
}

// Board rows count from the bottom, record rows from the top: at height 9, y 0 reads row 8 and y 8
// reads row 0.
int FieldAssistant::RecordRow(int y) const {
    return height() - 1 - y;
}

void FieldAssistant::RemoveField() {
    if (SceneObject* folder = Slot::folder().get()) world().Destroy(folder);
}

// --- Chip creation --------------------------------------------------------------------------

Chip* FieldAssistant::CreateChip(const std::string& key, const std::string& name, int x, int y,
                                 Vec3 position) {
    Slot* slot = Slot::GetSlot(x, y);
    if (!slot)
        throw GameError("no slot at (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") for a new " + key);
    SceneObject& o = ContentAssistant::GetItemOf(key, position);
    o.SetName(name);
    // A chip made into an occupied slot takes the old chip's place; the old one is not removed
    // here.
    if (Chip* old = slot->GetChip()) o.SetPosition(old->gameObject().position());
    Chip* chip = o.GetComponent<Chip>();
    if (!chip) {
        // The object already exists in the world, so it is removed before the error leaves. The
        // slot has not been touched yet.
        world().DestroyImmediate(&o);
        throw DataError("content: template '" + key + "' has no Chip component");
    }
    slot->SetChip(chip);
    return chip;
}

Chip* FieldAssistant::GetNewSimpleChip(int x, int y, Vec3 position, int id) {
    const char* colour = Chip::ColorName(id);
    if (!*colour) throw GameError("no plain chip of colour id " + std::to_string(id));
    return CreateChip(std::string("SimpleChip") + colour, std::string("Chip_") + colour, x, y,
                      position);
}

Chip* FieldAssistant::GetNewSimpleChip(int x, int y, Vec3 position) {
    int count = field ? field->chipCount : 6;
    // Both bounds are included. The draw indexes the session's colour mask, so new chips share the
    // colours of the first colouring: with mask {1, 2, 3, 4, 5, 0}, a draw of 2 gives id 3. The
    // clamp keeps the index within the six entries if chipCount is larger.
    int r = world().random().Range(0, count - 1);
    int id = Require(SessionAssistant::main(), "SessionAssistant").colorMask[std::clamp(r, 0, 5)];
    return GetNewSimpleChip(x, y, position, id);
}

Chip* FieldAssistant::GetSugarChip(int x, int y, Vec3 position) {
    return CreateChip("Sugar", "Sugar", x, y, position);
}

Chip* FieldAssistant::GetNewStone(int x, int y, Vec3 position) {
    return CreateChip("Stone", "Stone", x, y, position);
}

Chip* FieldAssistant::GetNewBomb(int x, int y, const std::string& powerup, Vec3 position, int id) {
    const PowerUps* entry =
        Require(SessionAssistant::main(), "SessionAssistant").FindPowerup(powerup);
    if (!entry) return nullptr;
    std::string key = entry->contentName;
    // A coloured powerup has one template per colour, its key ending in the colour's name. For the
    // others the id is ignored.
    if (entry->color) {
        const char* colour = Chip::ColorName(id);
        if (!*colour)
            throw GameError("the powerup " + powerup + " needs a colour, and id " +
                            std::to_string(id) + " is none");
        key += colour;
    }
    Chip* made = CreateChip(key, key, x, y, position);
    // CreateChip throws on failure, so a powerup that was not made is not counted.
    if (made) ++PlayTally::Current().made[powerup];
    return made;
}

// --- Powerup placement ----------------------------------------------------------------------

void FieldAssistant::AddPowerup(int x, int y, const std::string& powerup) {
    Slot* slot = Slot::GetSlot(x, y);
    SlotForChip* holder = slot ? slot->slotForChip.get() : nullptr;
    if (!holder)
        throw GameError("no slot at (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") for the powerup " + powerup);
    Chip* d = holder->GetChip();
    int id;
    if (d) {
        id = d->id;
    } else {
        const int count = (level_ ? *level_ : LevelProfile::InPlay()).chipCount;
        id = world().random().Range(0, count - 1);
    }
    Vec3 position = holder->gameObject().position();
    // CreateChip does not remove an occupant, so the old chip goes first. Its colour id has been
    // read by now.
    if (d) world().DestroyImmediate(&d->gameObject());
    GetNewBomb(x, y, powerup, position, id);
}

void FieldAssistant::AddPowerup(const std::string& powerup) {
    std::vector<SimpleChip*> plain = world().FindAll<SimpleChip>();
    if (plain.empty()) return;
    // The highest index that may be drawn: five chips give 3, which leaves out index 4, while a
    // single chip gives 0 and is itself the candidate.
    int last = plain.size() >= 2 ? static_cast<int>(plain.size()) - 2 : 0;
    // The last chip is never picked (when there are two or more). With every pickable chip
    // being matched the picking could never end: place nothing then.
    bool any = false;
    for (int i = 0; i <= last; ++i)
        if (!plain[i]->matching()) any = true;
    if (!any) {
        world().log().Warning("Field", "no plain chip is free for a " + powerup + "; none placed");
        return;
    }
    Random& random = world().random();
    SimpleChip* picked = plain[random.Range(0, last)];
    for (int tries = 1; picked->matching(); ++tries) {
        if (tries >= 1000) {  // a long run of bad luck: take the first free one
            // The check above found a free chip in this range and no frame has passed since, so
            // the scan ends on one.
            for (int i = 0; i <= last && picked->matching(); ++i)
                picked = plain[i];
            break;
        }
        picked = plain[random.Range(0, last)];
    }
    if (Chip* c = picked->chip.get())
        if (Slot* s = c->slot()) AddPowerup(s->x, s->y, powerup);
}

// --- Blockers and jelly ---------------------------------------------------------------------

BlockInterface* FieldAssistant::GetBlock(int x, int y) const {
    // A cell the logical field does not have is an ordinary null, so callers may ask about
    // neighbours beyond the edge. A cell it has without a slot object is an error.
    if (!field || !field->GetSlot(x, y)) return nullptr;
    Slot* s = Slot::GetSlot(x, y);
    if (!s)
        throw GameError("the logical cell (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") has no slot object");
    return s->block.get();
}

Jelly* FieldAssistant::GetJelly(int x, int y) const {
    if (!field || !field->GetSlot(x, y)) return nullptr;
    Slot* s = Slot::GetSlot(x, y);
    if (!s)
        throw GameError("the logical cell (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") has no slot object");
    return s->jelly.get();
}

void FieldAssistant::BlockCrush(int x, int y, bool radius, bool force) {
    // Neighbours are hit before the cell itself. Their blockers must accept hits from next door,
    // whereas the blocker on (x, y) is hit without that question. Stones are destroyed whatever
    // `force` says.
    if (radius)
        for (Side side : Utils::straightSides) {
            int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
            if (BlockInterface* b = GetBlock(nx, ny); b && b->CanBeCrushedByNearSlot())
                b->BlockCrush(force);
            if (Slot* n = Slot::GetSlot(nx, ny))
                if (Chip* c = n->GetChip(); c && c->GetComponent<StoneChip>()) c->DestroyChip();
        }
    if (BlockInterface* b = GetBlock(x, y)) b->BlockCrush(force);
}

void FieldAssistant::JellyCrush(int x, int y) {
    Slot* slot = Slot::GetSlot(x, y);
    if (Jelly* j = slot ? slot->jelly.get() : nullptr) j->JellyCrush();
}

}  // namespace cf
