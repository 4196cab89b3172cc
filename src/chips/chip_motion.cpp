// The chip's per-frame update: how a chip travels to its slot, takes a push from an explosion
// and lands. A chip always lives under its slot's object, so "at its slot" is a local position
// of zero and travel is worked out in the slot's frame (the board is never rotated or scaled).

#include <algorithm>
#include <cmath>

#include "board/slot.h"
#include "board/slot_gravity.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/session_assistant.h"

namespace cf {

namespace {
constexpr float kStartVelocity = 3;
}  // namespace

void Chip::Update() {
    // A chip that belongs to no slot destroys itself: this is how a powerup made away from the
    // board, or taken out of its slot, goes off once its birth check lets it.
    SlotForChip* holder = parentSlot.get();
    if (!holder) {
        if (!destroying) DestroyChip();
        return;
    }
    SceneObject& o = gameObject();
    // A chip at rest on its slot, unpushed, has nothing to do whatever the session's state.
    const bool pushed = impulse.x != 0 || impulse.y != 0 || impulse.z != 0;
    Vec3 p = o.localPosition();
    // It sleeps until it is moved, pushed, handed to another slot or taken out of its own.
    if (!move && !pushed && p.x == 0 && p.y == 0) return Sleep();
    SessionAssistant& session = Require(session_.get(), "SessionAssistant");
    if (!session.isPlaying()) return;
    const float dt = Time::deltaTime();

    if (pushed) {
        Push(dt);
        return;
    }

    if (destroying || !session.CanIGravity()) return;
    if (session.matching > 0 && !move) return;
    moveVector.x = moveVector.y = 0;

    // A chip at its slot lands even while it may not travel (a powerup planted over a falling
    // chip, a chip frozen by a wave): else it would hold the gravity gate, and the board, for
    // ever.
    if (p.x == 0 && p.y == 0) {
        if (move) Land(session);
        return;
    }
    if (!can_move) return;

    // Travel: chips start slowly and keep their speed from one slot to the next.
    float v = velocity;
    if (!move) {
        move = true;
        SetGravity(true);
        velocity = kStartVelocity;
        v = kStartVelocity;
    }
    velocity = std::min(v + acceleration * dt, velocityLimit);
    const Vec3 last = p;
    const float step = velocity * dt;
    if (std::fabs(p.x) < step) p.x = 0;
    if (std::fabs(p.y) < step) p.y = 0;
    o.SetLocalPosition(p);
    if (p.x == 0 && p.y == 0) {
        // Arrived: the slot may hand the chip on at once, and then it goes on from where it was
        // without stopping.
        SceneObject& from = holder->gameObject();
        if (Slot* s = holder->slot.get())
            if (SlotGravity* g = s->slotGravity.get(); g && g->isActiveAndEnabled())
                g->GravityReaction();
        if (parentSlot.get() != holder) {
            lastPosition = from.TransformPoint(last);
            o.SetPosition(lastPosition);
            p = o.localPosition();
        }
    }
    if (p.x == 0 && p.y == 0) return;
    Vec3 dir{p.x < 0   ? 10.0f
             : p.x > 0 ? -10.0f
                       : 0.0f,
             p.y < 0   ? 10.0f
             : p.y > 0 ? -10.0f
                       : 0.0f,
             0};
    moveVector = dir.normalized() * velocity;
    o.SetLocalPosition(p + moveVector * dt);
}

void Chip::Land(SessionAssistant& session) {
    move = false;
    velocity = 0;
    movementID = session.GetMovementID();
    OnHit();
    gameObject().SendMessage("OnHit");
    SetGravity(false);
}

// The knock-back of an explosion: the chip is thrown off its slot and springs back to it.
void Chip::Push(float dt) {
    SceneObject& o = gameObject();
    if (impulsParent.z == -1) {
        Slot* s = slot();
        if (!s) {
            impulse = {};
            return;
        }
        if (!move) SetGravity(true);
        move = true;
        impulsParent = s->gameObject().position();
    }
    const Vec3 anchor = impulsParent;
    if (impulse.sqrMagnitude() > 36) impulse = impulse.normalized() * 6;
    Vec3 p = o.position();
    p += impulse * dt;
    p += (anchor - p) * dt;
    impulse -= impulse * dt;
    impulse -= (p - anchor) * 3;
    impulse *= 1 - 6 * dt;
    if ((p - anchor).magnitude() < 2 * dt && impulse.magnitude() < 2) {
        impulse = {};
        o.SetPosition(anchor);
        impulsParent.z = -1;
        if (move) {
            OnHit();
            gameObject().SendMessage("OnHit");
            SetGravity(false);
        }
        move = false;
        return;
    }
    o.SetPosition(p);
}

void Chip::Swap(Chip* chip, Side side) {
    if (!chip) return;
    Slot* s = chip->slot();
    Slot* n = s ? (*s)[side] : nullptr;
    if (!n) return;
    AnimationAssistant::main()->SwapTwoItem(chip, n->GetChip(), false);
}

}  // namespace cf
