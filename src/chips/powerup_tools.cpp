/*
 * Gives the powerups' routines one way to act on the board by cell coordinates, passing the work
 * on to the field, session and animation singletons. These must exist before the helpers are
 * called; the size queries and PlantPowerup check that through Require. The waiting helpers are
 * routines that resume once a frame, so whatever they watch may vanish in between.
 */
#include "chips/powerup_tools.h"

#include <algorithm>
#include <limits>

#include "board/content_assistant.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/animation.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/session_assistant.h"

namespace cf::powerup {

int BoardWidth() {
    return Require(FieldAssistant::main(), "FieldAssistant").width();
}

int BoardHeight() {
    return Require(FieldAssistant::main(), "FieldAssistant").height();
}

bool OnBoard(int x, int y) {
    return x >= 0 && x < BoardWidth() && y >= 0 && y < BoardHeight();
}

Chip* ChipAt(int x, int y) {
    Slot* s = Slot::GetSlot(x, y);
    return s ? s->GetChip() : nullptr;
}

void HitBlocker(int x, int y, bool radius, bool force) {
    FieldAssistant::main()->BlockCrush(x, y, radius, force);
}

void HitJelly(int x, int y) {
    FieldAssistant::main()->JellyCrush(x, y);
}

void Explode(Vec3 center, float radius, float force) {
    AnimationAssistant::main()->Explode(center, radius, force);
}

// On false, `x` and `y` are left as the caller set them.
bool CellOf(const Chip& chip, int& x, int& y) {
    if (Slot* s = chip.slot()) {
        x = s->x;
        y = s->y;
        return true;
    }
    const Vec3 at = chip.gameObject().position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (Slot* s : Slot::all().Slots()) {
        // Squared distances are enough to compare, and the strict test keeps the first slot found
        // when two are equally near.
        float d = (s->gameObject().position() - at).sqrMagnitude();
        if (d < best) {
            best = d;
            x = s->x;
            y = s->y;
            found = true;
        }
    }
    return found;
}

Chip* PlantPowerup(int x, int y, const std::string& type, int fallbackColour) {
    FieldAssistant& fa = Require(FieldAssistant::main(), "FieldAssistant");
    SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    Slot* slot = Slot::GetSlot(x, y);
    if (!slot || !slot->slotForChip) return nullptr;
    const PowerUps* entry = session.FindPowerup(type);
    if (!entry) return nullptr;
    Chip* old = slot->GetChip();
    // No colour has to be chosen here: the powerup has none, or there is a coloured chip for
    // AddPowerup to replace.
    if (!entry->color || (old && old->IsColored())) {
        fa.AddPowerup(x, y, type);
        return slot->GetChip();
    }
    // Colour ids run from 0 to 5, so a caller passes -1 to ask for a draw.
    int id = fallbackColour;
    if (id < 0 || id > 5) {
        int count = fa.field ? std::clamp(fa.field->chipCount, 1, 6) : 6;
        // A chipCount of 4 draws the index with Range(0, 3) from the front of `colorMask`. The
        // draw uses the game's random stream, so an extra one here would shift later results.
        id = session.colorMask[World::Current().random().Range(0, count - 1)];
    }
    Vec3 at = slot->gameObject().position();
    // An empty cell has no old chip; otherwise it is destroyed at once, before the new bomb is
    // made for the same cell.
    if (old) World::Current().DestroyImmediate(&old->gameObject());
    return fa.GetNewBomb(x, y, type, at, id);
}

SceneObject* SlotsFolder() {
    SceneObject* folder = Slot::folder().get();
    // A container about to be destroyed counts as none, so new effects are not attached to it.
    return folder && !folder->destroyPending() ? folder : nullptr;
}

SceneObject& SpawnBoardEffect(const std::string& name, Vec3 position) {
    SceneObject& o = ContentAssistant::GetItemOf(name, position);
    if (SceneObject* folder = SlotsFolder()) o.SetParent(folder, true);
    if (Animation* a = o.GetComponent<Animation>(); a && !a->defaultClip().empty()) a->Play();
    return o;
}

void AdvanceEvent() {
    SessionAssistant::main()->EventCounter();
}

// Both arguments are taken by value, so the routine holds its own copies across frames.
Routine WaitClip(Ref<Animation> anim, std::string clip) {
    while (anim && anim->IsPlaying(clip))
        co_await NextFrame();
}

Routine PlayAndWait(Ref<Animation> anim, std::string clip) {
    if (!anim || !anim->Play(clip)) co_return;
    while (anim && anim->IsPlaying(clip))
        co_await NextFrame();
}

void HideOrRemove(Chip& chip) {
    if (!chip.destroying) {
        chip.HideChip(false);
        return;
    }
    chip.ParentRemove();
    World::Current().Destroy(&chip.gameObject());
}

}  // namespace cf::powerup
