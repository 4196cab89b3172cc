// The hint and the shuffle of a resting board. The hint flashes one possible match after five
// seconds of rest, once per board state; the shuffle rearranges a board that has no move left,
// with a shrink and wobble of the whole board on real time, and ends the level when it cannot
// find an arrangement with a move and without a ready-made match.

#include <algorithm>
#include <cmath>

#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"
#include "session/session_timings.h"
#include "ui/audio_assistant.h"
#include "ui/easing_functions.h"

namespace cf {

namespace {

bool AnyChipDestroying() {
    for (Chip* c : World::Current().FindAll<Chip>())
        if (c->destroying) return true;
    return false;
}

std::vector<Slot*> Alive(const std::vector<Ref<Slot>>& slots) {
    std::vector<Slot*> out;
    out.reserve(slots.size());
    for (const Ref<Slot>& s : slots)
        if (Slot* p = s.get()) out.push_back(p);
    return out;
}

float Wobble() {
    return 3 * std::sin(40 * Time::unscaledTime());
}

// The board container's scale and turn.
void Pose(const Ref<SceneObject>& folder, float scale, float degrees) {
    if (SceneObject* f = folder.get()) {
        f->SetLocalScale({scale, scale, 1});
        f->SetLocalRotation(degrees);
    }
}

}  // namespace

Routine SessionAssistant::ShowingHintRoutine() {
    int lastHinted = 0;
    co_await WaitSeconds(session_timing::kHintStart);
    if (reachedTheTarget()) co_return;
    for (;;) {
        if (!isPlaying()) {
            co_await NextFrame();
            continue;
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kHintRest);
        if (eventCount > lastHinted) {
            lastHinted = eventCount;
            ShowHint();
        }
        if (reachedTheTarget()) co_return;
    }
}

void SessionAssistant::ShowHint() {
    if (!isPlaying()) return;
    std::vector<Move> moves = FindMoves();
    if (moves.empty()) return;
    // Any move, not the best one: the hint should not play the level for the player.
    const Move& move =
        moves[static_cast<size_t>(world().random().Range(0, static_cast<int>(moves.size()) - 1))];
    if (!move.solution) return;  // a powerup pair without a line
    for (const Ref<Chip>& c : move.solution->chips)
        if (c) c->Flashing(eventCount);
}

Routine SessionAssistant::ShuffleRoutine() {
    int lastShuffled = 0;
    for (;;) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kShuffleRest);
        if (eventCount > lastShuffled && !LevelIsOver(phase_) && !AnyChipDestroying()) {
            lastShuffled = eventCount;
            co_await Shuffle(false);
        }
    }
}

Routine SessionAssistant::Shuffle(bool f) {
    std::vector<Move> moves = FindMoves();
    if ((!f && !moves.empty()) || !isPlaying()) co_return;
    // A shuffle right after another, with nothing played between them, means the board lost
    // the move the last one gave it before anyone could play it: teleports carry chips on once
    // a shuffle's event has moved, and a board that is not full may never keep an arrangement.
    // Such shuffles share their attempts (each counting one at least), so that they end.
    int attempts = !f && eventCount == shuffleRunEvent ? shuffleRunAttempts + 1 : 0;
    shuffle_ = BoardShuffle::Rearranging;
    std::vector<Ref<Slot>> slots;
    for (Slot* s : Slot::all().Slots())
        slots.emplace_back(s);
    const Ref<SceneObject> folder = Slot::folder();

    // Shrink, about a third of a second on real time.
    float t = 0;
    while (t < 1) {
        t += Time::unscaledDeltaTime() * 3;
        const float e = EasingFunctions::easeInOutQuad(std::min(t, 1.0f));
        Pose(folder, Lerp(1, 0.6f, e), Lerp(0, Wobble(), e));
        co_await NextFrame();
    }

    if (f || moves.empty()) {
        ++PlayTally::Current().shuffles;
        RawShuffle(Alive(slots));
    }
    moves = FindMoves();
    std::vector<Solution> found = FindSolutions();
    Random& random = world().random();
    bool gaveUp = false;
    for (; !found.empty() || moves.empty(); ++attempts) {
        if (attempts >= kShuffleAttempts) {
            gaveUp = true;
            break;
        }
        std::vector<Slot*> alive = Alive(slots);
        if (found.empty()) {
            RawShuffle(alive);
        } else if (!alive.empty()) {
            // Break up every ready-made match with a chip of another colour from elsewhere.
            for (const Solution& sol : found) {
                Slot* s =
                    alive[static_cast<size_t>(random.Range(0, static_cast<int>(alive.size()) - 2))];
                Chip* c = s->GetChip();
                if (!c || c->chipType == "SugarChip" || c->id == sol.id || sol.chips.empty())
                    continue;
                Chip* other = sol.chips[static_cast<size_t>(random.Range(
                                            0, static_cast<int>(sol.chips.size()) - 2))]
                                  .get();
                AnimationAssistant::main()->SwapTwoItemNow(c, other);
            }
        }
        moves = FindMoves();
        found = FindSolutions();
        if (SceneObject* fo = folder.get()) fo->SetLocalRotation(Wobble());
        co_await NextFrame();
    }
    shuffleRunAttempts = attempts;
    shuffleRunEvent = eventCount;

    // A board that can never have a move ends the level the way a spent limit does: the goal
    // routine takes its last look and the outcome routine plays the result out. A loss takes
    // the board away as it stands, shrunk. A win sets off what is left on the board, which needs
    // the board back and playing: left shrunk and paused, the win never came.
    if (gaveUp) {
        shuffle_ = BoardShuffle::GaveUp;
        co_await WaitUntil([this] { return LevelIsOver(phase_); });
        if (!reachedTheTarget()) co_return;
    }
    t = 0;
    if (!gaveUp) AudioAssistant::Shot("Shuffle");
    while (t < 1) {
        t += Time::unscaledDeltaTime() * 3;
        const float e = EasingFunctions::easeInOutQuad(std::min(t, 1.0f));
        Pose(folder, Lerp(0.6f, 1, e), Lerp(Wobble(), 0, e));
        co_await NextFrame();
    }
    Pose(folder, 1, 0);
    shuffle_ = BoardShuffle::None;
}

void SessionAssistant::RawShuffle(const std::vector<Slot*>& slots) {
    EventCounter();
    AnimationAssistant* animation = AnimationAssistant::main();
    Random& random = world().random();
    for (size_t i = 0; i < slots.size(); ++i) {
        const size_t j = i < 2 ? 0 : static_cast<size_t>(random.Range(0, static_cast<int>(i) - 2));
        Chip* a = slots[i]->GetChip();
        Chip* b = slots[j]->GetChip();
        if (!a || !b || a->chipType == "SugarChip" || b->chipType == "SugarChip") continue;
        // The exchange itself refuses blocked cells and a chip with itself.
        if (animation) animation->SwapTwoItemNow(a, b);
    }
}

}  // namespace cf
