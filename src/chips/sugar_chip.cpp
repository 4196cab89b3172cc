/*
 * Counts the live sugar drops of each world and delivers a drop that has reached an exit slot.
 * Update polls for the moment when the board is at rest, then makes the chip destroyable and asks
 * for its destruction; DestroyChipFunction detaches the chip and flies the object down past y =
 * -10 before destroying it.
 */
#include "chips/sugar_chip.h"

#include <algorithm>

#include "board/slot.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "platform/errors.h"
#include "platform/render.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"

namespace cf {

namespace {
struct SugarStatics {
    int live_count = 0;
};
}  // namespace

int& SugarChip::live_count() {
    return World::Current().Get<SugarStatics>().live_count;
}

void SugarChip::SetLive(bool value) {
    // A repeated value changes nothing, so OnDestroy after an earlier SetLive(false) does not
    // count the drop down twice.
    if (value == live_) return;
    live_ = value;
    live_count() += value ? 1 : -1;
}

void SugarChip::Awake() {
    ChipBehaviour::Awake();
    SetLive(true);
}

void SugarChip::OnDestroy() {
    SetMatching(false);
    SetLive(false);
}

void SugarChip::Update() {
    if (!chip || chip->destroying || chip->move) return;
    Slot* s = chip->slot();
    if (!s || !s->sugarDropSlot) return;
    SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    if (!session.CanIWait()) return;
    chip->destroyable = true;
    session.targetSugarDropsCount += 1;
    chip->DestroyChip();
}

Routine SugarChip::DestroyChipFunction() {
    SetMatching(true);
    AudioAssistant::Shot("SugarCrush");
    co_await WaitSeconds(chip_timing::kSugarCrush);
    SetMatching(false);
    chip->ParentRemove();

    // The drop is gone when its flight leaves the screen, and the goal and the next drop wait
    // for that: the push and the growth that set how long it flies are the rules' draws. Only
    // the spin is looks.
    Random& rules = world().random();
    float fall = 0;
    Vec3 impulse{rules.Range(-3.0f, 3.0f), rules.Range(1.0f, 5.0f), 0};
    // Any push the chip already had joins the random one, and is cleared so that it is used once.
    impulse += chip->impulse;
    chip->impulse = {};
    for (SpriteRenderer* r : gameObject().GetComponentsInChildren<SpriteRenderer>(true))
        r->SetSortingLayer("UI");
    float spin = world().fxRandom().Range(-30.0f, 30.0f);
    float growth = rules.Range(0.2f, 0.8f);

    SceneObject& o = gameObject();
    while (o.position().y > -10) {
        float dt = Time::deltaTime();
        float scale = o.localScale().x;
        // Fall speed gains 20 a second up to 40: 10 after half a second, the limit after two.
        // Movement is also multiplied by the scale, so a faster growing drop leaves the screen
        // sooner.
        fall = std::min(fall + 20 * dt, 40.0f);
        Vec3 p = o.position() + impulse * (dt * scale);
        p.y -= fall * dt * scale;
        o.SetPosition(p);
        o.Rotate(spin * dt);
        Vec3 s = o.localScale();
        float g = growth * dt;
        o.SetLocalScale({s.x + g, s.y + g, s.z + g});
        co_await NextFrame();
    }
    world().Destroy(&o);
}

}  // namespace cf
