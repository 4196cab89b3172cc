#pragma once
// What the operating system tells the game about the application as a whole: it was paused
// (focus lost, minimised, sent to the background) or resumed, or asked to quit. Backends report
// it; the game listens (a level in play shows its pause page). One per world:
//
//     ApplicationEvents::Of(world).onPause.Subscribe(*this, [this](bool paused) { ... });

#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/world.h"

namespace cf {

class ApplicationEvents {
  public:
    static ApplicationEvents& Of(World& world) { return world.Get<ApplicationEvents>(); }

    // Handlers run in the order they subscribed; one tied to an owner is dropped once the owner
    // is destroyed.
    class PauseNotification {
      public:
        void Subscribe(const Object& owner, std::function<void(bool paused)> handler) {
            entries_.push_back({owner.lifeline(), std::move(handler)});
        }
        void Raise(bool paused) {
            auto snapshot = entries_;
            for (auto& e : snapshot)
                if (e.owner && e.owner->target) e.handler(paused);
            std::erase_if(entries_, [](const Entry& e) { return !e.owner || !e.owner->target; });
        }
        size_t size() const { return entries_.size(); }

      private:
        struct Entry {
            std::shared_ptr<Lifeline> owner;
            std::function<void(bool)> handler;
        };
        std::vector<Entry> entries_;
    };

    PauseNotification onPause;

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
