/*
 * Puts new chips into an empty slot while the session lets chips fall, and sleeps once the slot
 * holds a chip. Awake ties the component to its slot; Update runs through its checks, then asks
 * the field assistant for one chip: a sugar drop if one is due, otherwise a stone or a simple chip
 * by a random draw.
 */
#include "board/slot_generator.h"

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "board/utils.h"
#include "chips/sugar_chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

void SlotGenerator::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
    if (Slot* s = slot.get()) {
        s->generator = true;
        s->slotGenerator = this;
    }
}

void SlotGenerator::Update() {
    SessionAssistant& session = Require(session_.get(), "SessionAssistant");
    Slot* s = slot.get();
    if (!session.enabled() || !session.CanIGravity()) return;
    if (!s) return;
    if (s->GetChip()) return Sleep();  // until its chip moves on (Slot::ContentsChanged)
    // A blocked slot only returns and does not sleep, so the check repeats on the next update.
    if (s->block) return;
    const float now = Time::time();
    if (now < lastTime + delay) return;
    // Stamped before the kind is chosen, so a sugar drop uses up the delay too.
    lastTime = now;

    FieldAssistant& field = Require(FieldAssistant::main(), "FieldAssistant");
    const LevelProfile& level = LevelProfile::InPlay();
    // New chips appear a little upstream of the slot and travel in.
    Side g = s->slotGravity ? s->slotGravity->gravityDirection : Side::Bottom;
    // The offset is negated to point against gravity: for Bottom, (0, -1) becomes 0.4 above the
    // slot.
    Vec3 p = s->gameObject().position() + Vec3(static_cast<float>(-Utils::SideOffsetX(g)),
                                               static_cast<float>(-Utils::SideOffsetY(g)), 0) *
                                              0.4f;

    if (level.target == FieldTarget::SugarDrop && session.creatingSugarDropsCount >= 1 &&
        level.targetSugarDropsCount > 0) {
        // The threshold sinks as drops are handed out: with 3 of 4 left it is 0.85, with 1 of 4
        // left 0.55.
        float due = static_cast<float>(session.creatingSugarDropsCount) * 0.6f /
                        static_cast<float>(level.targetSugarDropsCount) +
                    0.4f;
        if (SugarChip::live_count() == 0 || session.GetResource() <= due) {
            session.creatingSugarDropsCount -= 1;
            field.GetSugarChip(s->x, s->y, p);
            return;
        }
    }
    // A level without stones never gets one, also on the rare draw of exactly 0.
    float r = world().random().Value();
    if (level.buttonPortion > 0 && r <= level.buttonPortion)
        field.GetNewStone(s->x, s->y, p);
    else
        field.GetNewSimpleChip(s->x, s->y, p);
}

}  // namespace cf
