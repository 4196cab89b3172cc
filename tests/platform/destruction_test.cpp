#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/errors.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

struct Ticker : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

// Whatever tries to hang on to a destroyed part of the tree must not keep freed memory in the
// world's lists: these run clean under the address sanitizer.
class DestructionTest : public WorldTest {};

TEST_F(DestructionTest, NothingMovesUnderADestroyedParent) {
    auto& dead = world().CreateObject("dead");
    auto& kid = world().CreateObject("kid");
    auto& ticker = kid.AddComponent<Ticker>();
    Ref<SceneObject> deadRef(&dead);
    SceneObject* raw = &dead;  // a pointer kept within one call
    world().DestroyImmediate(raw);
    EXPECT_FALSE(deadRef);
    kid.SetParent(raw);
    EXPECT_EQ(kid.parent(), nullptr) << "a destroyed parent takes no children";
    EXPECT_THROW(world().CreateObject("late", raw), GameError);
    Frames(2);
    EXPECT_EQ(ticker.updates, 2);
}

TEST_F(DestructionTest, ComponentsAddedWhileTheObjectDiesAreInert) {
    struct AddsOnDestroy : Component {
        void OnDestroy() override { gameObject().AddComponent<Ticker>(); }
    };
    auto& o = world().CreateObject("o");
    o.AddComponent<AddsOnDestroy>();
    world().Destroy(&o);
    Frames(3);  // the late component must not be updated from freed memory
    EXPECT_EQ(world().FindAll<Ticker>(true).size(), 0u);
}

TEST_F(DestructionTest, RenamingADyingObjectKeepsTheNameIndexClean) {
    struct RenamesOnDestroy : Component {
        void OnDestroy() override { gameObject().SetName("Zombie"); }
    };
    auto& o = world().CreateObject("o");
    o.AddComponent<RenamesOnDestroy>();
    world().Destroy(&o);
    Frames(2);
    EXPECT_EQ(world().Find("Zombie"), nullptr);
    EXPECT_TRUE(world().FindAllNamed("Zombie").empty());
}

TEST_F(DestructionTest, ObjectsMadeWhileTheWorldEndsNeverWake) {
    // A chip that spawns its crush effect from OnDestroy, and the effect is a chip too: while
    // the world ends, that would never stop. What is made then is torn down without waking.
    struct SpawnsOnDestroy : Component {
        std::shared_ptr<int> destroyed;
        void OnDestroy() override {
            ++*destroyed;
            world().CreateObject("fx").AddComponent<SpawnsOnDestroy>().destroyed = destroyed;
        }
    };
    auto count = std::make_shared<int>(0);
    for (int i = 0; i < 40; ++i)
        world().CreateObject("chip").AddComponent<SpawnsOnDestroy>().destroyed = count;
    DestroyWorld();
    EXPECT_EQ(*count, 40);
}

}  // namespace
}  // namespace cf
