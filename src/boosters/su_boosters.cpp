/*
 * Runs the start-up dispensers from payment to removal. Start takes the item and launches
 * BoosterRountine, which awaits the subclass's Release once per share of the level and checks the
 * remaining resource each frame in between. Every Release begins by waiting for the board to rest,
 * so powerups do not land in the middle of a move.
 */
#include "boosters/su_boosters.h"

#include <cmath>
#include <numbers>

#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "board/utils.h"
#include "boosters/booster_timings.h"
#include "boosters/booster_tools.h"
#include "boosters/su_booster_button.h"
#include "chips/chip.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

namespace {
void AddPowerup(const char* name) {
    FieldAssistant::main()->AddPowerup(name);
}
}  // namespace

void SUBooster::Start() {
    // Leaves the bag before the item is taken, so the id is gone from it even when the taking
    // fails.
    SUBoosterButton::Unequip(itemId());
    // An item spent elsewhere since it was equipped is not given away.
    if (!TakeBoosterItem(itemId())) {
        world().Destroy(&gameObject());
        return;
    }
    StartRoutine(BoosterRountine());
}

Routine SUBooster::Rest() {
    co_await Utils::WaitFor(&BoardAtRest, booster_timing::kStartUpRest);
}

Routine SUBooster::BoosterRountine() {
    const int total = releases();
    // With 4 releases, the second waits until the resource is below 3/4, the third below 2/4 and
    // the last below 1/4; exactly 3/4 still waits. If a large part is used up at once, the
    // releases that are due follow each other, held back only by their own waits.
    for (int left = total;;) {
        co_await Release();
        if (--left == 0) break;
        // The next release once less than left/total of the limit is left.
        for (;;) {
            const float resource = SessionAssistant::main()->GetResource();
            if (resource * static_cast<float>(total) < static_cast<float>(left)) break;
            co_await NextFrame();
        }
    }
    world().Destroy(&gameObject());
}

Routine SUBoosterBombs::Release() {
    co_await Rest();
    AddPowerup("SimpleBomb");
    // The first bomb is given time to settle before the second is added.
    co_await Rest();
    AddPowerup("CrossBomb");
}

Routine SUBoosterRainbow::Release() {
    co_await Rest();
    AddPowerup("RainbowHeart");
}

Routine SUBoosterLadybird::Release() {
    co_await Rest();
    Random& random = world().random();
    const int colour = random.Range(0, static_cast<int>(Chip::chipTypes.size()) - 1);
    // A random direction, turned from degrees into radians: 90 degrees puts the ladybird at about
    // (0, 6), straight above the middle.
    const float angle = random.Range(0.0f, 360.0f) * std::numbers::pi_v<float> / 180;
    const Vec3 at{std::cos(angle) * kDistance, std::sin(angle) * kDistance, 0};
    SceneObject& o = ContentAssistant::GetItemOf(
        std::string("Ladybird") + Chip::chipTypes[static_cast<size_t>(colour)], at);
    if (SceneObject* board = Slot::folder().get()) o.SetParent(board, true);
    SessionAssistant::main()->EventCounter();
    // Destroyed at once, the ladybird takes off towards its target.
    if (Chip* chip = o.GetComponent<Chip>()) chip->DestroyChip();
}

}  // namespace cf
