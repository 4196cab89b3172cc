#include <gtest/gtest.h>

#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

// An interface that is not a component, placed after another base, so that the cast has to move
// the pointer: the remembered answer must carry the offset, not just "yes".
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
struct Explodes {
    virtual ~Explodes() = default;
    virtual int Power() const = 0;
};

class Plain : public Component {};
class Base : public Component {};
class Derived : public Base {};
class Bomb : public Padding, public Component, public Explodes {
  public:
    int Power() const override { return 7; }
};

using ComponentCastsTest = WorldTest;

TEST_F(ComponentCastsTest, AnswersStayRightWhenAskedAgain) {
    auto& a = world().CreateObject("a");
    auto& b = world().CreateObject("b");
    auto& plain = a.AddComponent<Plain>();
    auto& derived = a.AddComponent<Derived>();
    auto& bomb = b.AddComponent<Bomb>();
    // Twice each: the first ask learns the answer, the second reads it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.GetComponent<Plain>(), &plain);
        EXPECT_EQ(a.GetComponent<Base>(), &derived);
        EXPECT_EQ(a.GetComponent<Derived>(), &derived);
        EXPECT_EQ(a.GetComponent<Bomb>(), nullptr);
        EXPECT_EQ(a.GetComponent<Explodes>(), nullptr);
        EXPECT_EQ(b.GetComponent<Base>(), nullptr);
        Explodes* e = b.GetComponent<Explodes>();
        ASSERT_EQ(e, static_cast<Explodes*>(&bomb));
        EXPECT_EQ(e->Power(), 7);
        EXPECT_EQ(a.GetComponents<Component>().size(), 2u);
    }
    // A second instance of a type already met reads the same row.
    auto& c = world().CreateObject("c");
    auto& bomb2 = c.AddComponent<Bomb>();
    EXPECT_EQ(c.GetComponent<Explodes>(), static_cast<Explodes*>(&bomb2));
    std::vector<Explodes*> all = world().FindAll<Explodes>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], static_cast<Explodes*>(&bomb));
    EXPECT_EQ(all[1], static_cast<Explodes*>(&bomb2));
    EXPECT_EQ(world().FindAll<Base>(), std::vector<Base*>{&derived});
}

TEST_F(ComponentCastsTest, EachWorldLearnsOnItsOwn) {
    // Another world meets the types in another order: its rows are its own.
    World other(7);
    {
        WorldScope scope(other);
        auto& o = other.CreateObject("o");
        o.AddComponent<Bomb>();
        auto& d = o.AddComponent<Derived>();
        EXPECT_EQ(o.GetComponent<Base>(), &d);
    }
    auto& a = world().CreateObject("a");
    auto& d = a.AddComponent<Derived>();
    auto& bomb = a.AddComponent<Bomb>();
    EXPECT_EQ(a.GetComponent<Base>(), &d);
    EXPECT_EQ(a.GetComponent<Explodes>(), static_cast<Explodes*>(&bomb));
}

}  // namespace
}  // namespace cf
