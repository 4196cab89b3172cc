/*
 * Moves chips on screen and between slots: the player swap, the instant exchange, the push of an
 * explosion and the teleport. SwapTwoItem starts a routine that asks CanSwap, then holds the
 * session's `animate` count and the `swaping` flag through an AnimateHold until it ends. Without a
 * mix the slots change hands after the forward leg, because the match search reads the slots; if
 * nothing matches and `force` is off, the chips swing back. Chips and slots can vanish between
 * frames, so the animation loops test their Refs after each wait.
 */
#include "session/animation_assistant.h"

#include <cmath>
#include <vector>

#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "session/session_timings.h"
#include "ui/audio_assistant.h"

namespace cf {

namespace {
struct AnimationStatics {
    Ref<AnimationAssistant> main;
};

// The arc factor of a swap leg (the constant is 3.14, not pi).
float Arc(float t) {
    // Starts at 0, is about 0.2 at t = 0.5 and comes back to nearly 0 at t = 1, so a chip bows
    // aside by a fifth of a unit halfway.
    return std::sin(3.14f * t) * 0.2f;
}

// Holds the session's `animate` count up for as long as a swap runs, and takes it down however
// the swap ends (its chips gone, its routine stopped, the level reset under it).
class AnimateHold {
  public:
    AnimateHold(SessionAssistant& s, AnimationAssistant& a)
        : session_(&s), animation_(&a), epoch_(s.counterEpoch) {
        // The count and the flag go up together; `epoch_` records which run of the counters this 1
        // was added to.
        ++s.animate;
        a.swaping = true;
    }
    ~AnimateHold() { Release(); }
    AnimateHold(const AnimateHold&) = delete;
    AnimateHold& operator=(const AnimateHold&) = delete;
    // Lets the flag drop ahead of the count: a mix clears `swaping` before its effect starts,
    // while `animate` stays up until the routine ends.
    void EndSwaping() {
        if (animation_) animation_->swaping = false;
    }
    void Release() {
        if (released_) return;
        released_ = true;
        // A changed epoch means the counters are no longer those the constructor raised, and
        // taking 1 off them would upset the new count.
        if (session_ && session_->counterEpoch == epoch_) session_->animate -= 1;
        EndSwaping();
    }

  private:
    Ref<SessionAssistant> session_;
    Ref<AnimationAssistant> animation_;
    int epoch_;
    bool released_ = false;
};

// Only the counter that the level's limitation names is asked; under any other limitation the
// limit is never spent.
bool LimitSpent(const SessionAssistant& s) {
    const Limitation limitation = LevelProfile::InPlay().limitation;
    if (limitation == Limitation::Moves) return s.movesCount <= 0;
    if (limitation == Limitation::Time) return s.timeLeft <= 0;
    return false;
}

// Chips in line and square matches through the slot's chip.
int MatchedChips(Slot* s) {
    SlotForChip* holder = s ? s->slotForChip.get() : nullptr;
    if (!holder) return 0;
    int n = 0;
    // A chip in both a line and a square adds both counts, which is enough for the swap: it asks
    // only whether the sum is above 0.
    if (auto line = holder->MatchAnaliz()) n += line->count;
    if (auto square = holder->MatchSquareAnaliz()) n += square->count;
    return n;
}
// Puts the chip into the slot, standing exactly on it: a swap leg ends on the slot, and a float
// left over from the change of parent must not read as a chip still arriving.
void PutOnSlot(Slot& slot, Chip& chip) {
    // The slot comes first, since the local position set below is measured from the new parent.
    // The chip keeps its own z, and so its depth.
    slot.SetChip(&chip);
    SceneObject& o = chip.gameObject();
    o.SetLocalPosition({0, 0, o.localPosition().z});
}
}  // namespace

AnimationAssistant* AnimationAssistant::main() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<AnimationStatics>().main.get() : nullptr;
}

void AnimationAssistant::Configure(const Props& p) {
    p.CheckKnown({"swapDuration"});
    swapDuration = p.Float("swapDuration", swapDuration);
    // Written as a negation so that NaN is refused along with 0 and negative values.
    if (!(swapDuration > 0)) p.Fail("swapDuration", "must be above 0");
}

void AnimationAssistant::Awake() {
    world().Get<AnimationStatics>().main = this;
}

void AnimationAssistant::OnDestroy() {
    auto& m = world().Get<AnimationStatics>().main;
    // An assistant that woke later may have taken the place; it must stay registered when an older
    // one goes.
    if (m == this) m.reset();
}

void AnimationAssistant::SwapTwoItem(Chip* a, Chip* b, bool force) {
    if (!Require(SessionAssistant::main(), "SessionAssistant").isPlaying()) return;
    StartRoutine(SwapTwoItemRoutine(a, b, force));
}

bool AnimationAssistant::CanSwap(const Chip* a, const Chip* b) const {
    // The null tests stand first because the lines below read both chips.
    if (!iteraction || swaping || !a || !b || a == b) return false;
    if (a->destroying || b->destroying) return false;
    const Slot* slotA = a->slot();
    const Slot* slotB = b->slot();
    if (!slotA || !slotB || slotA->block || slotB->block) return false;
    const SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    // A move is charged only at the end of a swap, so the limit has to be tested before one
    // starts.
    return session.CanIAnimate() && !LimitSpent(session);
}

Routine AnimationAssistant::SwapTwoItemRoutine(Ref<Chip> a, Ref<Chip> b, bool force) {
    SessionAssistant* session = SessionAssistant::main();
    // Past this line both chips and both slots are known to exist, which is why they are used
    // without tests up to the first wait.
    if (!CanSwap(a.get(), b.get())) co_return;
    Slot* slotA = a->slot();
    Slot* slotB = b->slot();

    const Mix* mix = Mix::FindMix(a->chipType, b->chipType);
    // Every co_return from here on runs the hold's destructor, so no exit has to restore the count
    // or the flag itself.
    AnimateHold hold(*session, *this);
    Ref<Slot> refA(slotA), refB(slotB);
    const Vec3 posA = slotA->gameObject().position();
    const Vec3 posB = slotB->gameObject().position();
    // The arc bows across the line of travel. For slots at (0, 0) and (1, 0) the normal is up: at
    // t = 0.5 the first chip is near (0.5, 0.2) and the second near (0.5, -0.2).
    const Vec3 normal = posA.x == posB.x ? Vec3::right() : Vec3::up();

    // Forward leg; with a mix only the first chip travels, onto the second.
    float p = 0;
    while (p < swapDuration) {
        float t = p / swapDuration;
        a->gameObject().SetPosition(Lerp(posA, posB, t) + normal * Arc(t));
        if (!mix) b->gameObject().SetPosition(Lerp(posB, posA, t) - normal * Arc(t));
        p += Time::deltaTime();
        co_await NextFrame();
        if (!a || !b || !refA || !refB) co_return;
    }
    // The loop stops short of t = 1: with 0.2 s and frames of 0.06 s, t takes 0, 0.3, 0.6 and 0.9.
    // The exact end is therefore set here.
    a->gameObject().SetPosition(posB);
    if (!mix) b->gameObject().SetPosition(posA);
    a->movementID = session->GetMovementID();
    b->movementID = session->GetMovementID();

    if (mix) {
        hold.EndSwaping();
        session->MixChips(a.get(), b.get());
        co_await WaitSeconds(session_timing::kMixMoveDelay);
        // A mix costs a move without any match being asked for. The session is looked up again
        // because the routine has waited in between.
        SessionAssistant::main()->movesCount -= 1;
        co_return;
    }

    PutOnSlot(*refB, *a);
    PutOnSlot(*refA, *b);
    int used = 0;
    // The slots already hold each other's chips here, so this asks for matches at the new places.
    // `force` keeps a swap that makes none, and it still costs a move.
    if (MatchedChips(refA.get()) + MatchedChips(refB.get()) > 0 || force) {
        AudioAssistant::Shot("SwapSuccess");
        // Goes up only for a swap that sticks; IllnessRoutine waits for this count to rise before
        // the weeds grow.
        session->swapEvent += 1;
        used = 1;
    } else {
        AudioAssistant::Shot("SwapFailed");
        // Back along the other sides of the arcs, so that the chips circle round.
        while (p > 0) {
            float t = p / swapDuration;
            a->gameObject().SetPosition(Lerp(posA, posB, t) - normal * Arc(t));
            b->gameObject().SetPosition(Lerp(posB, posA, t) + normal * Arc(t));
            p -= Time::deltaTime();
            co_await NextFrame();
            if (!a || !b || !refA || !refB) co_return;
        }
        a->gameObject().SetPosition(posA);
        b->gameObject().SetPosition(posB);
        a->movementID = session->GetMovementID();
        b->movementID = session->GetMovementID();
        // Until now the slots held the swapped chips; each chip gets its own slot back only once
        // it stands there again.
        PutOnSlot(*refB, *b);
        PutOnSlot(*refA, *a);
    }
    session->firstChipGeneration = false;
    // `used` is 0 after a swing back, so a failed swap is free.
    session->movesCount -= used;
    session->EventCounter();
}

void AnimationAssistant::SwapTwoItemNow(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    // Both slots are read before either changes its chip, so the exchange works from the old
    // places. CanSwap is not asked, so neither a spent limit nor a running swap stops this.
    Slot* slotA = a->slot();
    Slot* slotB = b->slot();
    if (!slotA || !slotB || slotA->block || slotB->block) return;
    SessionAssistant* session = SessionAssistant::main();
    a->movementID = session->GetMovementID();
    b->movementID = session->GetMovementID();
    slotB->SetChip(a);
    slotA->SetChip(b);
}

void AnimationAssistant::Explode(Vec3 center, float radius, float force) {
    // The falloff divides by the radius; 0, negative values and NaN all end here.
    if (!(radius > 0)) return;
    for (Chip* c : world().FindAll<Chip>()) {
        Vec3 offset = c->gameObject().position() - center;
        float d = offset.magnitude();
        if (d > radius) continue;
        float falloff = (radius - d) / radius;
        // The offset gives the direction and also scales the push. With radius 4, force 10 and a
        // chip 2 away, the falloff is 0.5, the factor 2.5 and the impulse 5 long. A chip exactly
        // at the centre or on the rim gets none.
        c->impulse += offset * (force * falloff * falloff);
        c->Wake();
    }
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    StartRoutine(TeleportChipRoutine(chip, target));
}

Routine AnimationAssistant::TeleportChipRoutine(Ref<Chip> chip, Ref<Slot> target) {
    if (!chip || !target || !chip->slot() || chip->destroying) co_return;
    if (target->GetChip() || !target->gravity) co_return;
    chip->can_move = false;
    // The chip takes the target before it shrinks, so another teleport to that slot is turned down
    // by the test above.
    target->SetChip(chip.get());
    SceneObject* o = &chip->gameObject();
    for (;;) {
        Vec3 s = o->localScale();
        // Scale per second: a chip of full size is gone after about 0.125 s, and growing back at
        // 12 takes about 0.083 s.
        float step = 8 * Time::deltaTime();
        s = {MoveTowards(s.x, 0, step), MoveTowards(s.y, 0, step), MoveTowards(s.z, 1, step)};
        o->SetLocalScale(s);
        if (s.x <= 0) break;
        co_await NextFrame();
        if (!chip) co_return;
        o = &chip->gameObject();
    }
    // The jump to the target is made while the chip is shrunk to nothing, so it is not seen to
    // travel.
    o->SetLocalPosition({0, 0, o->localPosition().z});
    for (;;) {
        Vec3 s = o->localScale();
        float step = 12 * Time::deltaTime();
        s = {MoveTowards(s.x, 1, step), MoveTowards(s.y, 1, step), MoveTowards(s.z, 1, step)};
        o->SetLocalScale(s);
        if (s.x >= 1) break;
        co_await NextFrame();
        if (!chip) co_return;
        o = &chip->gameObject();
    }
    chip->can_move = true;
}

}  // namespace cf
