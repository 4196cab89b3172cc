/*
 * Carries out booster uses in the running game, in two ways. BoosterUseDriver spreads one use over
 * several frames as a small state machine: it checks the use, presses the bar's button, waits
 * until the booster takes a target, taps or swipes, releases the mouse a step later and waits for
 * the board page to return. BoosterStep makes a single press, target or close at once and leaves
 * the mouse release to its caller. Both share the helpers that press the button and take the
 * target, and both report a refusal by throwing GameError.
 */
#include "boosters/booster_use.h"

#include "board/slot.h"
#include "boosters/booster_button.h"
#include "boosters/booster_cut.h"
#include "boosters/booster_finger.h"
#include "boosters/booster_shake.h"
#include "boosters/booster_switch.h"
#include "chips/chip.h"
#include "platform/camera.h"
#include "platform/errors.h"
#include "platform/input.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/control_assistant.h"
#include "session/session_assistant.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {

// A side other than Top, Bottom and Left reads as "right".
const char* DirectionName(Side side) {
    switch (side) {
        case Side::Top:
            return "up";
        case Side::Bottom:
            return "down";
        case Side::Left:
            return "left";
        default:
            return "right";
    }
}

std::string CurrentPage() {
    return Require(UIAssistant::main(), "UIAssistant").GetCurrentPage();
}

// The first active, enabled component of type T.
template <class T>
T* Active() {
    for (T* t : World::Current().FindAll<T>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

// The game camera's own camera comes first; the world's main camera stands in when that reference
// is empty.
Camera* BoardCamera() {
    if (Camera* cam = Require(GameCamera::main(), "GameCamera").cam.get()) return cam;
    return Camera::Main(World::Current());
}

// Presses the bar's button of the item, as a click would; false when none shows.
bool PressBarButton(const std::string& item) {
    // The search ends at the first button that matches, is active and has a Button component, so
    // one call makes at most one click.
    for (BoosterButton* b : World::Current().FindAll<BoosterButton>())
        if (b->boosterItemId == item && b->gameObject().activeInHierarchy())
            if (Button* button = b->GetComponent<Button>()) {
                button->Click();
                return true;
            }
    return false;
}

// The booster's action shows and waits for the player's target.
bool WaitsForTarget(BoosterUse::Kind kind) {
    // A component that is missing or inactive counts as not waiting, and the shaker takes no
    // target at all.
    switch (kind) {
        case BoosterUse::Kind::Spoon: {
            BoosterCut* c = Active<BoosterCut>();
            return c && c->waitingForTarget();
        }
        case BoosterUse::Kind::Finger: {
            BoosterFinger* f = Active<BoosterFinger>();
            return f && f->waitingForTarget();
        }
        case BoosterUse::Kind::Hand: {
            BoosterSwitch* s = Active<BoosterSwitch>();
            return s && s->waitingForTarget();
        }
        case BoosterUse::Kind::Shaker:
            return false;
    }
    return false;
}

// The player's tap on the use's cell with the mouse through the board camera (the spoon, the
// finger), or swipe from it (the hand). The reason when it cannot be made, else null.
const char* TapOrSwipe(const BoosterUse& use) {
    World& world = World::Current();
    Slot* slot = Slot::GetSlot(use.x, use.y);
    if (!slot) return "the cell is gone";
    // The hand asks for the swap directly and never touches the mouse, which is why pressesMouse()
    // leaves it out.
    if (use.kind == BoosterUse::Kind::Hand) {
        ControlAssistant::RequestSwap(slot->GetChip(), use.side);
        return nullptr;
    }
    Camera* camera = BoardCamera();
    if (!camera) return "no board camera to tap through";
    Input& in = world.input();
    // The pointer is placed first because the interface test below depends on it. The press comes
    // last, so a tap refused here leaves the mouse button up.
    in.SetMousePosition(camera->WorldToScreenPoint(slot->gameObject().position()));
    if (in.IsPointerOverUI(-1)) return "the cell lies under the interface";
    // The button stays down after this call: the driver lets it go in its Tapped stage, and a
    // caller of BoosterStep::Make has to do so itself.
    in.PressMouse(0);
    return nullptr;
}

}  // namespace

bool BoosterAtWork() {
    return BoosterPageAction::anyShown() || BoosterShake::busy();
}

std::optional<BoosterUse::Kind> BoosterKindOf(const std::string& item) {
    // Each kind is matched through its own itemId(), so the item names are kept in one place. A
    // new kind must be added to this list too, or its item gives nullopt.
    for (BoosterUse::Kind kind : {BoosterUse::Kind::Spoon, BoosterUse::Kind::Finger,
                                  BoosterUse::Kind::Hand, BoosterUse::Kind::Shaker})
        if (item == BoosterUse{kind}.itemId()) return kind;
    return std::nullopt;
}

const char* BoosterUse::itemId() const {
    switch (kind) {
        case Kind::Spoon:
            return BoosterCut::kItem;
        case Kind::Finger:
            return BoosterFinger::kItem;
        case Kind::Hand:
            return BoosterSwitch::kItem;
        case Kind::Shaker:
            return BoosterShake::kItem;
    }
    return "";
}

std::string BoosterUse::ToText() const {
    // A finger on column 3, row 4 gives "finger:3,4"; a hand there swiping left gives
    // "hand:3,4,left".
    if (kind == Kind::Shaker) return itemId();
    std::string text = std::string(itemId()) + ":" + std::to_string(x) + "," + std::to_string(y);
    if (kind == Kind::Hand) text += std::string(",") + DirectionName(side);
    return text;
}

void BoosterUseDriver::Refuse(const std::string& why) const {
    throw GameError("--booster " + use_.ToText() + ": " + why);
}

// Goes from the inventory to the cell to the booster's own rule, and the first failure throws.
// Step calls it before the button is pressed, so a refused use changes nothing in the game.
void BoosterUseDriver::Check() const {
    const std::string item = use_.itemId();
    // With no profile loaded the player counts as owning nothing.
    const UserProfile* profile = ProfileAssistant::Profile();
    if (!profile || profile->Count(item) <= 0)
        Refuse("no " + item + " in the inventory; add --give " + item + "=N");
    // The shaker has no cell, so x, y and side are not looked at.
    if (use_.kind == BoosterUse::Kind::Shaker) return;
    Slot* slot = Slot::GetSlot(use_.x, use_.y);
    // Refuse does not return, so the slot can be dereferenced below.
    if (!slot)
        Refuse("no cell of the board at " + std::to_string(use_.x) + "," + std::to_string(use_.y));
    switch (use_.kind) {
        case BoosterUse::Kind::Spoon:
            if (!BoosterCut::Accepts(*slot)) Refuse("the spoon does not take a sugar drop");
            break;
        case BoosterUse::Kind::Finger:
            if (!BoosterFinger::Accepts(*slot)) Refuse("the finger takes only a plain chip");
            break;
        case BoosterUse::Kind::Hand: {
            // The wording of this refusal is left to CanSwitch, which writes it into `why`.
            std::string why;
            if (!BoosterSwitch::CanSwitch(slot->GetChip(), use_.side, &why)) Refuse(why);
            break;
        }
        case BoosterUse::Kind::Shaker:
            break;
    }
}

const char* BoosterStepName(BoosterStep::Kind kind) {
    switch (kind) {
        case BoosterStep::Kind::Press:
            return "press";
        case BoosterStep::Kind::Target:
            return "target";
        case BoosterStep::Kind::Close:
            return "close";
    }
    return "";
}

std::string BoosterStep::ToText() const {
    return kind == Kind::Target ? use.ToText() : use.itemId();
}

void BoosterStep::Make(const std::string& where) const {
    // Refusals here begin with the caller's `where`, not with the "--booster" text the driver
    // uses.
    auto refuse = [&where](const std::string& why) { throw GameError(where + ": " + why); };
    const std::string item = use.itemId();
    switch (kind) {
        case Kind::Press:
            if (!PressBarButton(item)) refuse("no " + item + " button on the board");
            return;
        case Kind::Target:
            // Tested before the tap, because a mouse press with no booster armed would not be the
            // step that was recorded.
            if (!WaitsForTarget(use.kind)) refuse("no " + item + " waits for its target");
            if (const char* why = TapOrSwipe(use)) refuse(why);
            return;
        case Kind::Close:
            // What the page's close button does.
            UIAssistant::main()->ShowPage("Field");
            // The page is read back because a page change can be dropped; this is how that is
            // noticed.
            if (CurrentPage() != "Field") refuse("the board page did not come back");
            return;
    }
}

// One call does the work of one stage at most, so the game gets a frame to react in between. A
// spoon that meets no delay needs four calls: check and press, tap, release, and the one that
// finds the board page back and returns true.
bool BoosterUseDriver::Step() {
    World& world = World::Current();
    const SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    // Time is counted in fixed steps, one per call, not by a clock. With a step of 0.02 s the
    // limit of 30 s is about 1500 calls.
    seconds_ += world.fixedStep;
    // Once the button has been pressed, a decided level ends the use, whether or not it struck. In
    // the Check stage the use is still examined first and may be refused.
    if (stage_ != Stage::Check && session.levelDecided()) return true;
    if (seconds_ > kMaxSeconds) Refuse("the game did not carry it out");

    switch (stage_) {
        case Stage::Check:
            Check();
            if (!PressBarButton(use_.itemId())) Refuse("no booster button for it on the board");
            // The press is the shaker's whole use, so it skips the Armed and Tapped stages.
            if (use_.kind == BoosterUse::Kind::Shaker) {
                stage_ = Stage::Released;
                return false;
            }
            // Without the item the press would have opened the store.
            stage_ = Stage::Armed;
            return false;
        case Stage::Armed:
            // This stage repeats until the booster waits for its target or the time limit refuses
            // the use. The button is pressed again only from the board page, so a booster page
            // that is already opening is left alone.
            if (!WaitsForTarget(use_.kind)) {
                // A press made while a panel still moved is dropped by the pages: press again.
                if (CurrentPage() == "Field") PressBarButton(use_.itemId());
                return false;
            }
            // A reason ends the use by throwing, so taps_ counts only the taps and swipes that
            // were made.
            if (const char* why = TapOrSwipe(use_)) Refuse(why);
            ++taps_;
            stage_ = Stage::Tapped;
            return false;
        case Stage::Tapped:
            // Released one call after the press, so the game has had a frame with the button down.
            // A swipe passes through here as well, though it pressed nothing.
            world.input().ReleaseMouse(0);
            // A tap the camera's glide carried off the cell is made again.
            stage_ = WaitsForTarget(use_.kind) && taps_ < 10 ? Stage::Armed : Stage::Released;
            return false;
        case Stage::Released:
            // The shaker is over when its shaking stops; the others are over when the board page
            // is current again.
            if (use_.kind == BoosterUse::Kind::Shaker ? BoosterShake::busy()
                                                      : CurrentPage() != "Field")
                return false;
            stage_ = Stage::Done;
            return true;
        case Stage::Done:
            return true;
    }
    return true;
}

}  // namespace cf
