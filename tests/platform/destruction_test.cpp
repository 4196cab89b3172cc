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
    EXPECT_TRUE(world().FindAllNamed("o").empty()) << "nor under the name it was made with";
}

TEST_F(DestructionTest, DestroyingManyKeepsTheRestInOrder) {
    // Every other chip of a slot row and of the roots goes in one frame, with a parent and its
    // already doomed child in the same batch.
    auto& row = world().CreateObject("Row");
    std::vector<SceneObject*> kids, roots;
    for (int i = 0; i < 10; ++i) {
        kids.push_back(&world().CreateObject("Chip", &row));
        roots.push_back(&world().CreateObject("Loose"));
    }
    world().Destroy(&world().CreateObject("Grandkid", kids[3]));
    for (int i = 0; i < 10; i += 2) {
        world().Destroy(kids[static_cast<size_t>(i + 1)]);
        world().Destroy(roots[static_cast<size_t>(i)]);
    }
    Frames(1);
    std::vector<SceneObject*> keptKids, keptRoots{&row};
    for (size_t i = 0; i < 10; i += 2) {
        keptKids.push_back(kids[i]);
        keptRoots.push_back(roots[i + 1]);
    }
    EXPECT_EQ(row.children(), keptKids);
    EXPECT_EQ(world().roots(), keptRoots);
    EXPECT_EQ(world().FindAllNamed("Chip"), keptKids);
    EXPECT_TRUE(world().FindAllNamed("Grandkid").empty());
    EXPECT_EQ(world().objectCount(), 11u);
    world().Destroy(&row);
    Frames(1);
    EXPECT_EQ(world().objectCount(), 5u);
    EXPECT_EQ(world().Find("Chip"), nullptr);
}

TEST_F(DestructionTest, ADyingTreeKeepsItsShape) {
    // A chip that tries to detach itself when its slot goes off: the teardown walks the tree, so
    // the move is refused and the chip and its sibling both go down.
    struct Leaves : Component {
        void OnDisable() override { gameObject().SetParent(nullptr); }
    };
    struct Counts : Component {
        std::shared_ptr<int> n;
        void OnDestroy() override { ++*n; }
    };
    auto count = std::make_shared<int>(0);
    auto& slot = world().CreateObject("slot");
    auto& leaver = world().CreateObject("leaver", &slot);
    leaver.AddComponent<Leaves>();
    leaver.AddComponent<Counts>().n = count;
    world().CreateObject("sibling", &slot).AddComponent<Counts>().n = count;
    world().Destroy(&slot);
    Frames(2);
    EXPECT_EQ(*count, 2);
    EXPECT_TRUE(world().roots().empty());
    EXPECT_EQ(world().objectCount(), 0u);
    EXPECT_TRUE(world().log().Contains("cannot move leaver", LogLevel::Error));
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
