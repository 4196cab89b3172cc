/*
 * Pins down the order in which a world calls its components and what becomes of objects when they
 * are disabled, deactivated, renamed, re-parented or destroyed. Most of the lifecycle tests attach
 * probes that write each call into one shared journal, step the world by whole frames and compare
 * the journal with the exact expected lines. They clear it between steps, so each comparison
 * covers only what happened since. The later tests look at the world directly: searches by type
 * and name, transforms and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

// Records every lifecycle call into a shared journal.
struct Journal {
    std::vector<std::string> lines;
};

class Probe : public Component {
  public:
    // Not owned. It may stay null, in which case the probe runs without recording anything.
    Journal* journal = nullptr;
    std::string id = "p";
    int updates = 0;

    // Never returns by itself: it logs once, then once per frame, until its routines are stopped
    // or its object is deactivated or destroyed. A "routine" line in the journal therefore proves
    // that it is still alive.
    Routine Ticker() {
        for (;;) {
            Log("routine");
            co_await NextFrame();
        }
    }

  protected:
    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    void Start() override {
        Log("start");
        StartRoutine(Ticker());
    }
    void Update() override {
        ++updates;
        Log("update");
    }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }

  private:
    void Log(const std::string& what) {
        if (journal) journal->lines.push_back(id + ":" + what);
    }
};

class LifecycleTest : public WorldTest {
  protected:
    // The world goes first, while the journal still exists. Members are destroyed after this body,
    // and a probe that logged during a later teardown would write into a dead vector.
    ~LifecycleTest() override { DestroyWorld(); }
    Journal journal;
    Probe& Make(const std::string& id, SceneObject* parent = nullptr) {
        auto& o = world().CreateObject(id, parent);
        // The journal must be set before Awake: attach by hand.
        auto p = std::make_unique<Probe>();
        p->journal = &journal;
        p->id = id;
        auto& c = static_cast<Probe&>(o.AddComponent(std::move(p)));
        return c;
    }
};

TEST_F(LifecycleTest, OrderWithinAndAcrossFrames) {
    auto& a = Make("a");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:awake", "a:enable"}));
    journal.lines.clear();

    Frames(1);
    // Start, then update; the routine started in Start ran at once to its first wait.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:start", "a:routine", "a:update"}));
    journal.lines.clear();

    Frames(1);
    // From the second frame on the routine resumes after the update, the reverse of the first
    // frame, where it ran inside Start.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:update", "a:routine"}));
    journal.lines.clear();

    world().Destroy(&a.gameObject());
    Ref<Probe> ref(&a);
    EXPECT_TRUE(ref) << "deferred destruction keeps the object until the end of the frame";
    Frames(1);
    // The object lives through one more full frame, update and routine included, and is disabled
    // and destroyed only after that.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a:update", "a:routine", "a:disable", "a:destroy"}));
    EXPECT_FALSE(ref);
    journal.lines.clear();
    Frames(2);
    EXPECT_TRUE(journal.lines.empty()) << "nothing of a destroyed component runs again";
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndNewComponentsStartNextFrame) {
    Make("a");
    Make("b");
    Frames(1);
    journal.lines.clear();
    Make("c");
    Frames(1);
    // c wakes inside Make, before the frame begins. In the frame it starts ahead of all updates,
    // then updates last because it was created last. Its routine already ran inside Start and now
    // waits for the next frame, so only those of a and b resume at the end.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:routine", "a:update",
                                        "b:update", "c:update", "a:routine", "b:routine"}));
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesAndDisablingDoesNot) {
    auto& a = Make("a");
    Frames(1);
    journal.lines.clear();

    a.SetEnabled(false);
    Frames(1);
    // A disabled component does not update, but its routines go on, as engines have it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:disable", "a:routine"}));
    journal.lines.clear();

    a.StopAllRoutines();
    Frames(2);
    EXPECT_TRUE(journal.lines.empty());

    a.SetEnabled(true);
    // Start does not run a second time when a component is enabled again, so the routine has to be
    // started by hand. Both calls write to the journal, hence the clearing that follows.
    a.StartRoutine(a.Ticker());
    journal.lines.clear();
    a.gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:disable"}))
        << "deactivating the object stops its routines";
    journal.lines.clear();
    a.gameObject().SetActive(true);
    Frames(1);
    // Activation brings back the updates but not the routine that deactivation stopped, and there
    // is no second start.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:enable", "a:update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    auto& parent = world().CreateObject("parent");
    parent.SetActive(false);
    Make("child", &parent);
    // A component attached under an inactive parent gets neither call yet. Both come inside
    // SetActive(true), without waiting for a frame.
    EXPECT_TRUE(journal.lines.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child:awake", "child:enable"}));
}

TEST_F(LifecycleTest, DestroyingAnObjectDestroysItsChildren) {
    auto& root = Make("root");
    auto& kid = Make("kid", &root.gameObject());
    Make("grandkid", &kid.gameObject());
    // Taken before the destruction, so that it can show that the grandchild was really freed and
    // not just dropped from the name search.
    Ref<SceneObject> grand(world().Find("grandkid"));
    ASSERT_TRUE(grand);
    world().Destroy(&root.gameObject());
    Frames(1);
    EXPECT_FALSE(grand);
    EXPECT_EQ(world().Find("kid"), nullptr);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(LifecycleTest, ImmediateDestructionEmptiesRefsAtOnce) {
    auto& a = Make("a");
    Ref<Probe> ref(&a);
    world().DestroyImmediate(&a.gameObject());
    EXPECT_FALSE(ref);
    // Disable and destroy have both run by the time the call returns; the frame below then has to
    // work without the object.
    EXPECT_EQ(journal.lines.back(), "a:destroy");
    Frames(1);
}

TEST_F(LifecycleTest, FindAllKeepsCreationOrderAndSeesBaseTypes) {
    struct Base : Component {};
    struct Derived : Base {};
    auto& x = world().CreateObject("x");
    auto& d1 = x.AddComponent<Derived>();
    auto& b = world().CreateObject("y").AddComponent<Base>();
    auto& d2 = world().CreateObject("z").AddComponent<Derived>();
    // A search by base type also returns derived components, in the order they were made and not
    // grouped by type.
    EXPECT_EQ(world().FindAll<Base>(), (std::vector<Base*>{&d1, &b, &d2}));
    EXPECT_EQ(world().FindAll<Derived>(), (std::vector<Derived*>{&d1, &d2}));
    d2.gameObject().SetActive(false);
    // Inactive objects are left out unless the argument is true.
    EXPECT_EQ(world().FindAll<Derived>().size(), 1u);
    EXPECT_EQ(world().FindAll<Derived>(true).size(), 2u);
    world().Destroy(&x);
    Frames(1);
    EXPECT_EQ(world().FindAll<Base>(true), (std::vector<Base*>{&b, &d2}));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    auto& p = world().CreateObject("p");
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(90);
    p.SetLocalScale({2, 2, 1});
    auto& c = world().CreateObject("c", &p);
    c.SetLocalPosition({1, 0, 0});
    Vec3 w = c.position();
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // the parent's (10, 0) to (10, 2).
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // Sets a world position, so the parent's transform has to be undone: the local position
    // becomes (0, 5), which scales to (0, 10), turns to (-10, 0) and moves to the origin.
    c.SetPosition({0, 0, 0});
    EXPECT_NEAR(c.position().x, 0, 1e-4);
    EXPECT_NEAR(c.position().y, 0, 1e-4);
    // Re-parenting keeps the world position by default.
    c.SetParent(nullptr);
    EXPECT_NEAR(c.position().x, 0, 1e-4);
    // Scale and rotation are kept as well: the parent's factor 2 becomes the child's own, and up
    // still points to -x after the quarter turn.
    EXPECT_NEAR(c.localScale().x, 2, 1e-5);
    EXPECT_NEAR(c.up().x, -1, 1e-5);
}

TEST_F(LifecycleTest, FindByNameAndPath) {
    auto& a = world().CreateObject("Slots");
    auto& b = world().CreateObject("Slot_1x2", &a);
    world().CreateObject("Wall_Top", &b);
    EXPECT_EQ(world().Find("Slot_1x2"), &b);
    EXPECT_EQ(a.Find("Slot_1x2/Wall_Top")->name(), "Wall_Top");
    EXPECT_EQ(a.Find("Slot_1x2/Nope"), nullptr);
    b.SetName("Slot_9x9");
    EXPECT_EQ(world().Find("Slot_1x2"), nullptr);
    EXPECT_EQ(world().Find("Slot_9x9"), &b);
    // Only the parent is switched off, but b counts as inactive with it.
    a.SetActive(false);
    EXPECT_EQ(world().Find("Slot_9x9"), nullptr) << "only active objects are found by name";
}

TEST_F(LifecycleTest, ObjectsOfANameAreFoundInCreationOrderThroughRenamesAndFrees) {
    auto& a = world().CreateObject("Chip");
    auto& b = world().CreateObject("Other");
    auto& c = world().CreateObject("Chip");
    auto& d = world().CreateObject("Other");
    b.SetName("Chip");  // made between a and c: it goes between them
    EXPECT_EQ(world().FindAllNamed("Chip"), (std::vector<SceneObject*>{&a, &b, &c}));
    a.SetActive(false);
    EXPECT_EQ(world().Find("Chip"), &b);
    d.SetName("Chip");
    world().DestroyImmediate(&b);
    // a is still listed although it is inactive: FindAllNamed includes such objects, while Find
    // skips them. d was made after c, so its rename puts it last.
    EXPECT_EQ(world().FindAllNamed("Chip"), (std::vector<SceneObject*>{&a, &c, &d}));
    EXPECT_TRUE(world().FindAllNamed("Other").empty());
    // Many names that come and go: the index forgets the empty ones and still finds the rest.
    for (int i = 0; i < 3000; ++i)
        world().DestroyImmediate(&world().CreateObject("Spark " + std::to_string(i)));
    // The name lost its last holder when d was renamed, so it must work again as if new.
    auto& late = world().CreateObject("Other");
    EXPECT_EQ(world().FindAllNamed("Chip"), (std::vector<SceneObject*>{&a, &c, &d}));
    EXPECT_EQ(world().Find("Other"), &late);
    EXPECT_EQ(world().Find("Spark 12"), nullptr);
}

TEST_F(LifecycleTest, MessagesReachEveryComponent) {
    struct Listener : Component {
        int got = 0;
        bool OnMessage(std::string_view name, const std::any& arg) override {
            if (name != "Hit") return false;
            // The cast throws unless the argument holds exactly an int.
            got += std::any_cast<int>(arg);
            return true;
        }
    };
    auto& o = world().CreateObject("o");
    auto& l1 = o.AddComponent<Listener>();
    auto& l2 = o.AddComponent<Listener>();
    EXPECT_TRUE(o.SendMessage("Hit", 3));
    // Each listener adds 3. A true result from the first does not keep the message from the
    // second.
    EXPECT_EQ(l1.got + l2.got, 6);
    EXPECT_FALSE(o.SendMessage("Nobody"));
    // The third argument asks for a receiver, so a message that nobody handles is logged as an
    // error.
    o.SendMessage("Nobody", {}, true);
    EXPECT_TRUE(world().log().Contains("Nobody", LogLevel::Error));
}

}  // namespace
}  // namespace cf
