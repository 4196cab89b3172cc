/*
 * Pairs OnEnable with OnDisable and keeps the world's update and start lists in step with the
 * component's state. `enableCalled_` is the shared record of which callback is due, whether the
 * change comes from the component or from its object.
 */
#include "platform/component.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace cf {

Component::~Component() = default;

World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // Before Awake or under an inactive object only the flag changes; RunAwakeAndEnable reads it
    // later.
    if (!object_->activeInHierarchy() || !awoken_) return;
    if (enabled) {
        // Set before the callback, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enableCalled_ = true;
        Rejoin();
        OnEnable();
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

void Component::RunAwakeAndEnable() {
    if (destroyed_) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    // Awake may have disabled or destroyed the component, so everything is checked again after it.
    if (enabled_ && !enableCalled_ && !destroyed_ && object_->activeInHierarchy()) {
        enableCalled_ = true;
        Rejoin();
        OnEnable();
    }
}

void Component::Rejoin() {
    Wake();
    if (startParked_) {
        startParked_ = false;
        world().Unpark(this);
    }
}

void Component::Sleep() {
    if (asleep_) return;
    asleep_ = true;
    if (object_ && !destroyed_) world().MarkAwake(this, false);
}

void Component::WakeWhenMoved() {
    wakeOnMove_ = true;
    if (object_) object_->wakeOnMove_ = true;
}

void Component::Wake() {
    if (!asleep_) return;
    asleep_ = false;
    if (object_ && !destroyed_ && !noUpdate_) world().MarkAwake(this, true);
}

void Component::RunDisable() {
    if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (auto r = handle.root()) {
        // A handle to another component's routine is ignored.
        if (r->owner == this) world().StopRoutine(r);
    }
}

void Component::StopAllRoutines() {
    // The list is moved out first, so changes to `routines_` during the stopping cannot upset the
    // loop.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& w : list)
        if (auto r = w.lock()) world().StopRoutine(r);
}

}  // namespace cf
