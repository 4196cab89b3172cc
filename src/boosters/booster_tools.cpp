/*
 * Supplies the steps the booster actions are built from, from the rest test they wait on to the
 * return to the Field page. The free functions keep no state and look up the world or its
 * singletons at each call, while BoosterAnimation holds references to the one object it has made.
 */
#include "boosters/booster_tools.h"

#include "board/slot.h"
#include "platform/animation.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/control_assistant.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf {

bool BoardAtRest() {
    return SessionAssistant::main()->CanIWait();
}

bool TakeBoosterItem(const std::string& id) {
    UserProfile* profile = ProfileAssistant::Profile();
    // A missing profile counts as no stock. With a count of 1 the item is taken and 0 is left, so
    // the next call returns false.
    if (!profile || profile->Count(id) <= 0) return false;
    (*profile)[id] -= 1;
    ItemCounter::RefreshAll();
    return true;
}

bool Tapped() {
    const Input& in = World::Current().input();
    if (in.GetMouseButtonDown(0)) return true;
    return in.touchCount() > 0 && in.GetTouch(0).phase == TouchPhase::Ended;
}

Slot* TappedSlot() {
    if (!Tapped()) return nullptr;
    const Input& in = World::Current().input();
    // A mouse press wins when both happen in one frame: the pointer asked about is then -1,
    // otherwise touch 0.
    const bool touch = !in.GetMouseButtonDown(0);
    if (in.IsPointerOverUI(touch ? 0 : -1)) return nullptr;
    return ControlAssistant::main()->GetSlotFromTouch();
}

void SetBoardInput(bool on) {
    // Also called from a page's OnDisable while the world ends, when the input may be gone.
    if (ControlAssistant* control = ControlAssistant::main()) control->SetEnabled(on);
}

Routine ShowFieldPage() {
    co_await WaitUntil([] { return CPanel::uiAnimation() == 0; });
    UIAssistant::main()->ShowPage("Field");
}

void BoosterAnimation::Show(Vec3 at, float rotation) {
    Hide();
    World& world = World::Current();
    SceneObject* board = Slot::folder().get();
    SceneObject& o = world.content().Instantiate(templateKey, board);
    // Only x and y follow the target; z stays as instantiated.
    o.SetPosition({at.x, at.y, o.position().z});
    o.SetLocalRotation(rotation);
    object_ = &o;
    anim_ = o.GetComponent<Animation>();
    if (Animation* a = anim_.get()) a->Play();
}

void BoosterAnimation::Hide() {
    if (SceneObject* o = object_.get()) World::Current().Destroy(o);
    object_.reset();
    anim_.reset();
}

bool BoosterAnimation::Playing() const {
    // Also false without an Animation component, so a loop waiting on it ends at once.
    return anim_ && anim_->isPlaying();
}

}  // namespace cf
