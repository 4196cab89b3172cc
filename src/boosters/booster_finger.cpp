#include "boosters/booster_finger.h"

#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/utils.h"
#include "boosters/booster_timings.h"
#include "chips/chip.h"
#include "chips/simple_chip.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"

namespace cf {

bool BoosterFinger::Accepts(const Slot& slot) {
    // A stone's type name is a plain chip's too: the behaviour tells them apart. A powerup takes
    // the colour of the chip it replaces, so the chip must have one.
    const Chip* chip = slot.GetChip();
    return chip && chip->GetComponent<SimpleChip>() && chip->IsColored() && !chip->destroying;
}

const char* BoosterFinger::PowerupFor(float r) {
    if (r < 0.35f) return "SimpleBomb";
    if (r < 0.7f) return "CrossBomb";
    if (r < 0.9f) return "ColorBomb";
    return "RainbowHeart";
}

Routine BoosterFinger::Act() {
    BoosterAnimation& finger = animation;
    finger.Hide();
    co_await Utils::WaitFor(&BoardAtRest, booster_timing::kActRest);

    for (;;) {
        co_await PickCell(&Accepts);
        AudioAssistant::Shot("MagicFinger");
        finger.Show(target->gameObject().position());
        co_await WaitSeconds(kStrikeSeconds);

        // The chip may have gone meanwhile (a time limit that ran out ends the level): then
        // nothing is spent, and the finger waits for another chip.
        FieldAssistant* field = FieldAssistant::main();
        SessionAssistant* session = SessionAssistant::main();
        if (target && Accepts(*target) && TakeBoosterItem(kItem)) {
            const char* powerup = PowerupFor(world().random().Value());
            field->AddPowerup(target->x, target->y, powerup);
            session->EventCounter();
            break;
        }
        finger.Hide();
    }

    while (finger.Playing())
        co_await NextFrame();
    finger.Hide();
    co_await ShowFieldPage();
}

}  // namespace cf
