/*
 * Flies a ladybird from its slot to a chosen target and strikes there. DestroyChipFunction handles
 * take-off, flight and strike, while Targeting runs beside it and fills `target`, which the flight
 * reads anew each frame. Claimed slots are kept in a per-world stack, so that ladybirds hunting
 * for valuable chips spread out; ReleaseTarget gives a claim back after the strike or on
 * destruction. LadybirdsMixRoutine makes a swarm whose members may carry a seed, a powerup planted
 * at the target just before the strike.
 */
#include "chips/ladybird.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/content_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/block.h"
#include "chips/chip.h"
#include "chips/chip_timings.h"
#include "chips/powerup_tools.h"
#include "platform/animation.h"
#include "platform/errors.h"
#include "platform/render.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"

namespace cf {

using namespace powerup;

namespace {

struct LadybirdStatics {
    std::vector<Ref<Slot>> targetStack;
    std::vector<Ladybird*> live;  // awake and not yet destroyed, in the order they woke
};

bool InStack(const Slot* s) {
    for (const Ref<Slot>& t : Ladybird::targetStack())
        if (t.get() == s) return true;
    return false;
}

// Ignores z and returns the square, so limits compared with it must be squared distances.
float SqrDistance2(Vec3 a, Vec3 b) {
    return (a.xy() - b.xy()).sqrMagnitude();
}

// The shortest turn from one angle to another, in degrees.
float DeltaAngle(float from, float to) {
    // From 350 to 10 degrees, fmod gives -340, and adding 360 turns that into a turn of 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

std::vector<Ref<Slot>>& Ladybird::targetStack() {
    return World::Current().Get<LadybirdStatics>().targetStack;
}

int Ladybird::InFlight() {
    // Asked every frame while the board rests: the live ones are kept at hand.
    int n = 0;
    // In flight means active with a chip that has left its slot. The list holds raw pointers, so
    // OnDestroy must take each ladybird out before it goes.
    for (const Ladybird* l : World::Current().Get<LadybirdStatics>().live)
        if (l->gameObject().activeInHierarchy() && l->chip && !l->chip->slot()) ++n;
    return n;
}

void Ladybird::Awake() {
    ChipBehaviour::Awake();
    // The flag keeps a second Awake from adding the same pointer twice, and tells OnDestroy
    // whether there is anything to remove.
    if (!counted_) {
        counted_ = true;
        world().Get<LadybirdStatics>().live.push_back(this);
    }
    anim = GetComponent<Animation>();
    directionSprite = gameObject().Find("Direction");
    body_ = gameObject().Find("LadybirdBody");
}

void Ladybird::OnDestroy() {
    if (counted_) {
        counted_ = false;
        std::erase(world().Get<LadybirdStatics>().live, this);
    }
    // Covers a ladybird destroyed in mid-flight, whose claim would otherwise keep others away from
    // the slot.
    ReleaseTarget();
}

void Ladybird::ReleaseTarget() {
    World* w = World::CurrentOrNull();
    if (!w) return;
    auto& stack = w->Get<LadybirdStatics>().targetStack;
    Slot* t = target.get();
    // Removes a single entry: two ladybirds may claim the same slot, and the other one's claim has
    // to stay. Testing t first keeps an unset target from matching an expired entry.
    for (auto it = stack.begin(); it != stack.end(); ++it)
        if (t && it->get() == t) {
            stack.erase(it);
            break;
        }
    // Slots of a board already gone are no one's target.
    std::erase_if(stack, [](const Ref<Slot>& s) { return !s; });
}

bool Ladybird::Mix(const std::string& function, Chip& secondary) {
    if (function != "LadybirdsMix") return false;
    StartRoutine(LadybirdsMixRoutine(Ref<Chip>(&secondary)));
    return true;
}

bool Ladybird::Crush(int x, int y) {
    HitBlocker(x, y, false, false);
    HitJelly(x, y);
    if (Chip* c = ChipAt(x, y)) {
        c->SetScore(3);
        c->DestroyChip();
        if (Slot* s = Slot::GetSlot(x, y)) Explode(s->gameObject().position(), 3, 7);
    }
    return OnBoard(x, y);
}

void Ladybird::TurnBody(float dt) {
    SceneObject* b = body_.get();
    SceneObject* d = directionSprite.get();
    // Without a separate direction object there is nothing for the body to follow.
    if (!b || !d || b == d) return;
    float r = b->localRotation();
    // Closes a share of the gap each frame: 40 percent at dt = 0.05. Capping the share at 1 means
    // that frames longer than 0.125 seconds reach the direction without overshooting.
    b->SetLocalRotation(r + DeltaAngle(r, d->localRotation()) * std::min(1.0f, 8 * dt));
}

Routine Ladybird::DestroyChipFunction() {
    if (BirthCheckStops()) co_return;

    // Take-off.
    SetMatching(true);
    if (anim) anim->Play("LadybirdBump");
    AudioAssistant::Shot("LadybirdCreate");
    for (SpriteRenderer* s : gameObject().GetComponentsInChildren<SpriteRenderer>(true))
        s->SetSortingLayer("Foreground");
    if (Slot* s = chip->slot()) {
        // Remembered before ParentRemove, as FallbackTarget may need the starting cell when no
        // other slot has a chip.
        home_ = s;
        HitBlocker(s->x, s->y, false, false);
        HitJelly(s->x, s->y);
    } else {
        int x = 0, y = 0;
        if (CellOf(*chip, x, y)) home_ = Slot::GetSlot(x, y);
    }
    chip->ParentRemove();
    float speed = 1, turn = 5, steer = 0;
    const float wobble = world().random().Range(2.0f, 8.0f);
    SetMatching(false);
    chip->SetGravity(false);
    // Must start before the loop below, which ends only with a target in hand and never picks one
    // itself.
    StartRoutine(Targeting());

    // Flight.
    float withTarget = 0;
    for (;;) {
        const float dt = Time::deltaTime();
        SceneObject& me = gameObject();
        SceneObject* dir = directionSprite ? directionSprite.get() : &me;
        // Read again each frame: if the slot disappears, the ladybird drifts until Targeting finds
        // another.
        Slot* t = target.get();
        const Vec3 at = me.position();
        const Vec3 to = t ? t->gameObject().position() : Vec3{};
        // Grows with distance and reaches 1 at ten units. At five units it is 0.5, which caps
        // speed at 5 and turn at 16; close to the target both caps shrink towards 2. Without a
        // target the speed cap is 3.2.
        const float c = t ? std::clamp(std::sqrt(SqrDistance2(at, to)) / 10, 0.0f, 1.0f) : 0.2f;
        speed = std::min(speed + 4 * dt, 2 + 6 * c);
        turn += 5 * dt;
        turn = t ? std::min(turn, 2 + 28 * c) : std::min(turn, 2.0f);
        if (t) {
            const Vec2 v = (to - at).xy();
            steer = Vec2::Angle(dir->up().xy(), v);
            // Vec2::Angle has no sign. More than 90 degrees away from the left-hand direction
            // means that the target lies to the right, so the turn is made negative.
            if (Vec2::Angle((-dir->right()).xy(), v) > 90) steer = -steer;
        } else {
            steer = MoveTowards(steer, 3, dt);
        }
        // The sine swings the steering by up to 60 either way, at a pace drawn once per ladybird.
        dir->Rotate(dt * turn * (steer + 60 * std::sin(Time::time() * wobble)));
        me.SetPosition(at + dir->up() * (speed * dt));
        TurnBody(dt);
        if (t) {
            // This time is not reset when the target changes, so the flight limit holds for all
            // targets together. The distance limit of 0.1 is a square, about 0.32 units.
            withTarget += dt;
            // However it wobbles, it lands in the end.
            if (SqrDistance2(me.position(), to) <= 0.1f || withTarget > kMaxFlight) break;
        }
        co_await NextFrame();
    }

    // Arrival.
    Slot* t = target.get();
    // The loop ended with a target and nothing has waited since, so t is set. The coordinates are
    // copied because the steps below span further frames.
    const int tx = t->x, ty = t->y;
    AdvanceEvent();
    if (!seed.empty()) {
        // The planted powerup must not move away during the frame before Crush sets it off.
        if (Chip* made = PlantPowerup(tx, ty, seed, chip->id)) made->can_move = false;
        co_await NextFrame();
        AdvanceEvent();  // the planted powerup passes its birth check
    }

    // Strike.
    Crush(tx, ty);
    AudioAssistant::Shot("LadybirdCrush");
    AdvanceEvent();
    // Ends the Targeting routine; left running, it could claim a new slot if this one vanished
    // during the waits below.
    targeting = false;
    ReleaseTarget();
    co_await WaitSeconds(chip_timing::kLadybirdAfterStrike);

    if (anim) anim->Play("LadybirdCrush");
    SpawnBoardEffect("LadybirdStrike", gameObject().position());
    Explode(gameObject().position(), 5, 7);
    co_await WaitClip(anim, "LadybirdCrush");
    world().Destroy(&gameObject());
}

Routine Ladybird::Targeting() {
    targeting = true;
    co_await WaitSeconds(chip_timing::kLadybirdTakeOff);
    while (targeting) {
        // Keeps polling after a target is found, so that a lost one is replaced. New targets are
        // taken only while the session's gravity count is zero.
        if (!target && Require(SessionAssistant::main(), "SessionAssistant").gravity == 0) {
            if (Slot* t = FindTarget()) {
                target = t;
                // Claimed in the same step as it is chosen, so the next ladybird to search already
                // sees it through InStack.
                targetStack().emplace_back(t);
            }
        }
        co_await NextFrame();
    }
}

Slot* Ladybird::FindTarget() {
    Random& random = world().random();
    switch (LevelProfile::InPlay().target) {
        case FieldTarget::Block: {
            // Claims are not checked for blocks, so several ladybirds may head for the same one.
            // With no block left, the search goes on to FallbackTarget.
            std::vector<Slot*> blocks;
            for (Block* b : world().FindAll<Block>())
                if (Slot* s = b->slot.get()) blocks.push_back(s);
            if (!blocks.empty())
                return blocks[static_cast<size_t>(
                    random.Range(0, static_cast<int>(blocks.size()) - 1))];
            break;
        }
        case FieldTarget::None:
        case FieldTarget::Jelly:
        case FieldTarget::Color:
        case FieldTarget::SugarDrop: {
            std::vector<Slot*> best;
            // Starting from the lowest int lets the first candidate count even with a negative
            // value.
            int bestValue = std::numeric_limits<int>::min();
            for (Chip* c : world().FindAll<Chip>()) {
                if (c->chipType == "Ladybird" || c->chipType == "SugarChip" || c->destroying)
                    continue;
                Slot* s = c->slot();
                if (!s || InStack(s)) continue;
                const int value = c->GetPotencial();
                // A higher value restarts the list and an equal one joins it: values 10, 30, 30,
                // 20 leave the two slots worth 30, and one of them is drawn.
                if (value > bestValue) {
                    bestValue = value;
                    best.clear();
                }
                if (value == bestValue) best.push_back(s);
            }
            if (!best.empty())
                return best[static_cast<size_t>(
                    random.Range(0, static_cast<int>(best.size()) - 1))];
            break;
        }
    }
    return FallbackTarget();
}

// Any slot that holds a chip, picked at random. On a board without one the ladybird comes back
// to strike the cell it took off from (or the cell nearest the board's middle).
Slot* Ladybird::FallbackTarget() {
    Slot* own = chip ? chip->slot() : nullptr;
    std::vector<Slot*> candidates;
    std::vector<Slot*> slots = Slot::all().Slots();
    // Claims are ignored here as well, so a small board still yields a target when its chips are
    // all claimed.
    for (Slot* s : slots)
        if (s != own && s->GetChip()) candidates.push_back(s);
    if (!candidates.empty())
        return candidates[static_cast<size_t>(
            world().random().Range(0, static_cast<int>(candidates.size()) - 1))];
    if (Slot* h = home_.get()) return h;
    Vec3 middle = SlotsFolder() ? SlotsFolder()->position() : Vec3{};
    Slot* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Slot* s : slots)
        if (float d = SqrDistance2(s->gameObject().position(), middle); d < best) {
            best = d;
            nearest = s;
        }
    // Null only when no slot is found at all; Targeting then tries again in the next frame.
    return nearest;
}

Routine Ladybird::LadybirdsMixRoutine(Ref<Chip> secondary) {
    SetMatching(true);
    chip->destroyable = false;
    // The secondary is hidden and goes soon: what it was is read now.
    const std::string type = secondary ? secondary->chipType : "";
    const int otherColour = secondary ? secondary->id : -1;
    co_await NextFrame();

    // Two ladybirds make a swarm of 11, any other partner one of 6.
    const int count = type == "Ladybird" ? 11 : 6;
    const int own = chip->id;
    Slot* home = chip->slot();
    const Vec3 at = home ? home->gameObject().position() : gameObject().position();
    std::vector<Ref<Ladybird>> swarm;
    for (int i = 0; i < count; ++i) {
        // Each member takes either partner's colour at about even odds. Ids outside 0 to 5 fall
        // back to the bomb's own colour and then to 0, so ColorName gets a colour id in that
        // range.
        int colour = world().random().Value() > 0.5f ? own : otherColour;
        // A colour-less partner (a rainbow heart) lends no colour.
        if (colour < 0 || colour > 5) colour = own;
        if (colour < 0 || colour > 5) colour = 0;
        SceneObject& o =
            ContentAssistant::GetItemOf(std::string("Ladybird") + Chip::ColorName(colour), at);
        if (SceneObject* folder = SlotsFolder()) o.SetParent(folder, true);
        o.SetLocalScale({1, 1, 1});
        if (SceneObject* body = o.Find("LadybirdBody"))
            body->SetLocalRotation(world().fxRandom().Range(0.0f, 360.0f));
        Ladybird* l = o.GetComponent<Ladybird>();
        if (!l) continue;
        // Two ladybirds give plain strikers. With another partner, its type travels as the seed
        // that each member plants on arrival.
        if (type != "Ladybird") l->seed = type;
        swarm.emplace_back(l);
    }
    chip->Minimize();

    // Waiting for them in turn lasts as long as the longest animation, not the sum. A member that
    // has gone is skipped through its Ref.
    for (const Ref<Ladybird>& l : swarm)
        while (l && l->anim && l->anim->isPlaying())
            co_await NextFrame();

    // The swarm takes off in the next frame.
    AdvanceEvent();
    SetMatching(false);
    HideOrRemove(*chip);
}

}  // namespace cf
