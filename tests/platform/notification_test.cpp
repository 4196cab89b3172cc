// Notifications: a listener placed first sees the event before the others, and a hold takes the
// event for its owner alone until it is released or the owner dies.

#include "platform/notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cf {
namespace {

struct Listeners {
    Notification<int> n;
    std::vector<std::string> calls;
    auto Log(std::string who) {
        return [this, who](int v) { calls.push_back(who + " " + std::to_string(v)); };
    }
};

TEST(Notification, AListenerPlacedFirstRunsAheadOfThoseAlreadyThere) {
    Listeners l;
    const Object a, b;
    l.n.Subscribe(l.Log("world"));
    l.n.Subscribe(a, l.Log("a"));
    l.n.SubscribeFirst(b, l.Log("b"));
    l.n.Raise(1);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"b 1", "world 1", "a 1"}));
}

TEST(Notification, AHoldTakesTheEventAloneUntilReleasedOrItsOwnerDies) {
    Listeners l;
    const Object listener, first;
    auto second = std::make_unique<Object>();
    l.n.Subscribe(listener, l.Log("listener"));
    l.n.Hold(first, l.Log("first"));
    l.n.Raise(1);
    l.n.Hold(*second, l.Log("second"));
    EXPECT_TRUE(l.n.held());
    l.n.Raise(2);  // the last hold stands over the earlier one
    second.reset();
    l.n.Raise(3);  // its owner died: the earlier hold is back
    l.n.Release(first);
    EXPECT_FALSE(l.n.held());
    l.n.Raise(4);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"first 1", "second 2", "first 3", "listener 4"}));
    EXPECT_EQ(l.n.size(), 1u);
}

TEST(Notification, AHolderMayReleaseFromItsOwnHandler) {
    Listeners l;
    const Object holder;
    l.n.Subscribe(l.Log("world"));
    l.n.Hold(holder, [&](int v) {
        l.calls.push_back("held " + std::to_string(v));
        l.n.Release(holder);
    });
    l.n.Raise(1);
    l.n.Raise(2);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"held 1", "world 2"}));
}

}  // namespace
}  // namespace cf
