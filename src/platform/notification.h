#pragma once
// A signal with any number of listeners that forgets the dead ones: the one way events travel
// between components, subsystems and the engine, for example
//
//     ApplicationEvents::Of(world).onPause.Subscribe(*this, [this](bool paused) { ... });
//
// A listener that is no component ties its handlers to an Object of its own, which it keeps
// for as long as it listens.

#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace cf {

// A multicast notification. Handlers run in the order they subscribed; one tied to an owner is
// dropped once the owner is destroyed, so a notification that outlives a scene never calls into
// a dead component. Handlers may subscribe and unsubscribe while it is raised; a handler added
// then first runs at the next raise.
template <class... Args>
class Notification {
  public:
    void Subscribe(const Object& owner, std::function<void(Args...)> handler) {
        entries_.push_back(
            std::make_shared<Entry>(Entry{owner.lifeline(), true, false, std::move(handler)}));
    }
    // For handlers that live as long as the world.
    void Subscribe(std::function<void(Args...)> handler) {
        entries_.push_back(
            std::make_shared<Entry>(Entry{nullptr, false, false, std::move(handler)}));
    }
    void Unsubscribe(const Object& owner) {
        for (auto& e : entries_)
            if (e->owner == owner.lifeline()) e->removed = true;
        Prune();
    }
    void Raise(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->Alive()) e->handler(args...);
        Prune();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_)
            n += e->Alive() ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        std::shared_ptr<Lifeline> owner;
        bool owned;
        bool removed;
        std::function<void(Args...)> handler;
        bool Alive() const { return !removed && (!owned || (owner && owner->target)); }
    };
    void Prune() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->Alive(); });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace cf
