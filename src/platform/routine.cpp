/*
 * The wait functions here only build a RoutineWait. At the co_await its awaiter either goes
 * straight on or parks the wait, the suspended coroutine's handle and the frame number in the
 * RoutineRoot that parent and child coroutines share, and the routine is resumed from there.
 */
#include "platform/routine.h"

#include "platform/world.h"

namespace cf {

RoutineRoot::~RoutineRoot() {
    DestroyFrames();
}

void RoutineRoot::DestroyFrames() {
    // Destroying the top frame destroys the child routines it awaits: each lives in its
    // parent's frame.
    if (top) {
        // Cleared before destroy(), so a destructor inside the frame that leads back here finds no
        // top and cannot destroy the frame twice.
        auto h = top;
        top = {};
        h.destroy();
    }
    resumePoint = {};
    wait = {};
    finished = true;
}

namespace detail {

bool WaitAwaiter::await_ready() const {
    switch (wait.kind) {
        case RoutineWait::Kind::Until:
            return wait.condition();
        case RoutineWait::Kind::While:
            return !wait.condition();
        default:
            return false;
    }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineRoot* root = h.promise().root;
    root->resumePoint = h;
    root->wait = std::move(wait);
    root->suspendFrame = root->world->clock().frameCount;
}

}  // namespace detail

detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0, nullptr}};
}

detail::WaitAwaiter WaitSeconds(float seconds) {
    // Holds a deadline, not a duration: 0.5 seconds asked for at game time 5.0 is stored as 5.5.
    return {{RoutineWait::Kind::GameTime, Time::timeExact() + seconds, nullptr}};
}

detail::WaitAwaiter WaitUnscaled(float seconds) {
    return {{RoutineWait::Kind::UnscaledTime, Time::unscaledTimeExact() + seconds, nullptr}};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {{RoutineWait::Kind::While, 0, std::move(condition)}};
}

detail::WaitAwaiter WaitForRoutine(RoutineHandle handle) {
    // Not inside a co_await: the lambda may own its handle.
    return WaitUntil(std::function<bool()>([handle] { return handle.done(); }));
}

}  // namespace cf
