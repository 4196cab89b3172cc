/*
 * Watches the first touch or the mouse and turns a press and a long enough drag into a swap
 * request. Update keeps the slot under the press in `pressedSlot`; when the drag passes the
 * threshold it clears that slot and raises the notification with the chip and the side, which
 * Chip::Swap receives through the subscription made in Awake. The main assistant, the notification
 * and the subscribed flag are kept per world, so several worlds do not hear each other's swipes.
 */
#include "session/control_assistant.h"

#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "platform/camera.h"
#include "platform/physics2d.h"
#include "platform/world.h"
#include "ui/game_camera.h"

namespace cf {

namespace {
struct ControlStatics {
    Ref<ControlAssistant> main;
    Notification<Chip*, Side> swap;
    bool chipSwapAdded = false;
};
ControlStatics& Statics() {
    return World::Current().Get<ControlStatics>();
}

// Share of the screen height a drag must exceed before it counts as a swipe.
constexpr float kSwipeThreshold = 0.05f;
}  // namespace

ControlAssistant* ControlAssistant::main() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<ControlStatics>().main.get() : nullptr;
}

Notification<Chip*, Side>& ControlAssistant::swap() {
    return Statics().swap;
}

void ControlAssistant::RequestSwap(Chip* chip, Side side) {
    swap().Raise(chip, side);
}

void ControlAssistant::Awake() {
    ControlStatics& st = Statics();
    st.main = this;
    // Added once per world: a second input component must not make every swipe request twice.
    if (!st.chipSwapAdded) {
        st.swap.Subscribe(&Chip::Swap);
        st.chipSwapAdded = true;
    }
    isMobilePlatform = world().input().touchSupported;
    world().screen().neverSleep = true;
}

void ControlAssistant::OnDestroy() {
    auto& m = world().Get<ControlStatics>().main;
    // Leaves the entry alone when another assistant has registered since.
    if (m == this) m.reset();
}

Camera* ControlAssistant::CameraInUse() {
    if (controlCamera) return controlCamera.get();
    // A board scene has no game camera: swipes go through the scene's main camera there.
    if (GameCamera* g = GameCamera::main(); g && g->cam) return g->cam.get();
    return Camera::Main(world());
}

Slot* ControlAssistant::SlotAtScreenPoint(Vec2 pixel) {
    Camera* cam = CameraInUse();
    if (!cam) return nullptr;
    Vec3 point = cam->ScreenToWorldPoint(pixel);
    Collider2D* hit = Physics2D::OverlapPoint(world(), point.xy());
    // Null both when nothing lies under the point and when what was hit carries no Slot.
    return hit ? hit->gameObject().GetComponent<Slot>() : nullptr;
}

Slot* ControlAssistant::GetSlotFromTouch() {
    Input& in = world().input();
    if (isMobilePlatform) {
        if (in.touchCount() == 0) return nullptr;
        return SlotAtScreenPoint(in.GetTouch(0).position);
    }
    return SlotAtScreenPoint(in.mousePosition());
}

void ControlAssistant::Update() {
    // While time stands still no input is read, and a press already noted stays as it is.
    if (Time::timeScale() == 0) return;
    Input& in = world().input();
    bool pressed, held;
    Vec2 at;
    if (isMobilePlatform) {
        bool touching = in.touchCount() > 0;
        // True only in the frame the touch begins, while `held` lasts until it ends or is
        // cancelled.
        pressed = touching && in.GetTouch(0).phase == TouchPhase::Began;
        held = touching && in.GetTouch(0).phase != TouchPhase::Ended &&
               in.GetTouch(0).phase != TouchPhase::Canceled;
        at = touching ? in.GetTouch(0).position : Vec2{};
    } else {
        pressed = in.GetMouseButtonDown(0);
        held = in.GetMouseButton(0);
        at = in.mousePosition();
    }

    if (pressed) {
        // Every press starts afresh: a press beside the board must not revive an old one.
        pressedSlot.reset();
        // Both pointer ids are asked whichever input is in use. `pressedSlot` is already empty, so
        // the rest of this drag does nothing.
        if (in.IsPointerOverUI(-1) || in.IsPointerOverUI(0)) return;
        pressedSlot = SlotAtScreenPoint(at);
        pressPoint = at;
    }

    if (!held || !pressedSlot) return;
    Vec2 delta = at - pressPoint;
    // On a screen 1000 pixels high a drag of 40 pixels does nothing yet, and one of 60 is a swipe.
    if (delta.magnitude() <= kSwipeThreshold * static_cast<float>(world().screen().height)) return;
    Ref<Slot> slot = pressedSlot;
    // Cleared before the request, so the same press cannot swipe again in a later frame, even if
    // the slot turns out to be empty.
    pressedSlot.reset();
    for (Side side : Utils::straightSides) {
        Vec2 dir{static_cast<float>(Utils::SideOffsetX(side)),
                 static_cast<float>(Utils::SideOffsetY(side))};
        // A drag of (60, 20) lies about 18 degrees from the direction (1, 0) and 72 from (0, 1),
        // so the side of the first is requested.
        if (Vec2::Angle(delta, dir) > 45) continue;
        if (!slot) return;
        if (Chip* c = slot->GetChip()) RequestSwap(c, side);
    }
}

}  // namespace cf
