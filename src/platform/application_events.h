#pragma once
// What the operating system tells the game about the application as a whole: it was paused
// (focus lost, minimised, sent to the background) or resumed, or asked to quit. Backends report
// it; the game listens (a level in play shows its pause page). One per world:
//
//     ApplicationEvents::Of(world).onPause.Subscribe(*this, [this](bool paused) { ... });

#include "platform/notification.h"
#include "platform/world.h"

namespace cf {

class ApplicationEvents {
  public:
    static ApplicationEvents& Of(World& world) { return world.Get<ApplicationEvents>(); }

    // Raised with the new state; handlers tied to an owner are dropped once it is destroyed.
    Notification<bool> onPause;

    // Backends call this on every focus or visibility change; the notification is raised only
    // when the state actually changes, so a focus loss followed by a minimise pauses once.
    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        onPause.Raise(paused);
    }
    bool paused() const { return paused_; }

    // The window was closed or the quit key pressed; the frame loop ends after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    bool paused_ = false;
    bool quitRequested_ = false;
};

}  // namespace cf
