#pragma once
// A signal with any number of listeners that forgets the dead ones: the one way events travel
// between components, subsystems and the engine, for example
//
//     ApplicationEvents::Of(world).onPause.Subscribe(*this, [this](bool paused) { ... });
//
// A listener that is no component ties its handlers to an Object of its own, which it keeps
// for as long as it listens. A piece that takes the event for itself for a while (a tool armed
// on the board takes the swipes) holds it rather than unsubscribing everyone and putting them
// back.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace cf {

// A multicast notification. Handlers run in the order they subscribed; one tied to an owner is
// dropped once the owner is destroyed, so a notification that outlives a scene never calls into
// a dead component. Handlers may subscribe and unsubscribe while it is raised; a handler added
// then first runs at the next raise.
//
// While an owner holds the notification, a raise goes to its holding handler alone; the last hold
// made stands over earlier ones, and a hold ends with Release or with its owner.
template <class... Args>
class Notification {
  public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Object& owner, Handler handler) {
        entries_.push_back(Owned(owner, std::move(handler)));
    }
    // For handlers that live as long as the world.
    void Subscribe(Handler handler) {
        entries_.push_back(
            std::make_shared<Entry>(Entry{nullptr, false, false, std::move(handler)}));
    }
    // Ahead of every handler there is now: for a listener that must see what the event found,
    // before the others act on it.
    void SubscribeFirst(const Object& owner, Handler handler) {
        entries_.insert(entries_.begin(), Owned(owner, std::move(handler)));
    }
    // Unsubscribes the owner's handlers and ends its hold.
    void Unsubscribe(const Object& owner) {
        for (auto& e : entries_)
            if (e->owner == owner.lifeline()) e->removed = true;
        Release(owner);
        Prune();
    }

    void Hold(const Object& owner, Handler handler) {
        holds_.push_back(Owned(owner, std::move(handler)));
    }
    void Release(const Object& owner) {
        for (auto& h : holds_)
            if (h->owner == owner.lifeline()) h->removed = true;
        Prune();
    }
    bool held() const {
        return std::any_of(holds_.begin(), holds_.end(),
                           [](const std::shared_ptr<Entry>& h) { return h->Alive(); });
    }

    void Raise(Args... args) {
        for (auto h = holds_.rbegin(); h != holds_.rend(); ++h)
            if ((*h)->Alive()) {
                const std::shared_ptr<Entry> holder = *h;
                holder->handler(args...);
                Prune();
                return;
            }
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
        Handler handler;
        bool Alive() const { return !removed && (!owned || (owner && owner->target)); }
    };
    static std::shared_ptr<Entry> Owned(const Object& owner, Handler handler) {
        return std::make_shared<Entry>(Entry{owner.lifeline(), true, false, std::move(handler)});
    }
    void Prune() {
        auto dead = [](const std::shared_ptr<Entry>& e) { return !e->Alive(); };
        std::erase_if(entries_, dead);
        std::erase_if(holds_, dead);
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> holds_;
};

}  // namespace cf
