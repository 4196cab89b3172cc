#include "chips/simple_chip.h"

#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "platform/animation.h"
#include "platform/errors.h"
#include "platform/render.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/easing_functions.h"

namespace cf {

void SimpleChip::Awake() {
    ChipBehaviour::Awake();
    anim = GetComponent<Animation>();
    sprite = GetComponent<SpriteRenderer>();
}

void SimpleChip::OnDisable() {
    ChipBehaviour::OnDisable();
    // Counted once, also when the object is disabled before it is destroyed.
    if (counted_ || !chip || !chip->IsColored()) return;
    counted_ = true;
    // While the world ends, the session may go before the chips.
    if (SessionAssistant* s = SessionAssistant::main()) s->countOfEachTargetCount[chip->id] -= 1;
}

Routine SimpleChip::DestroyChipFunction() {
    SetMatching(true);
    AudioAssistant::Shot("ChipCrush");
    co_await WaitSeconds(chip_timing::kChipCrush);
    chip->ParentRemove();
    SetMatching(false);

    if (chip->IsColored() &&
        Require(SessionAssistant::main(), "SessionAssistant").countOfEachTargetCount[chip->id] > 0)
        if (SceneObject* item =
                world().Find(std::string("ColorTargetItem") + Chip::ColorName(chip->id)))
            co_await FlyToTarget(item->position());

    if (anim && anim->Play("Minimizing"))
        while (anim && anim->IsPlaying("Minimizing"))
            co_await NextFrame();
    world().Destroy(&gameObject());
}

// The chip flies to its counter in the colour-goal display, on real time.
Routine SimpleChip::FlyToTarget(Vec3 target) {
    if (sprite) {
        sprite->SetSortingLayer("UI");
        sprite->SetSortingOrder(10);
    }
    // The goal counts the chip down when it lands, so the speed is the rules' draw.
    float speed = world().random().Range(1.0f, 1.8f);
    Vec3 start = gameObject().position();
    for (float t = 0; t < 1; t += Time::unscaledDeltaTime() * speed) {
        gameObject().SetPosition(LerpUnclamped(start, target, EasingFunctions::easeInOutQuad(t)));
        co_await NextFrame();
    }
    gameObject().SetPosition(target);
}

}  // namespace cf
