// activeInHierarchy is kept as a flag on each object: every change that can alter an answer
// must reach the whole subtree below it, before any callback of the change runs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/content.h"
#include "platform/random.h"
#include "support/test_world.h"

namespace cf::test {
namespace {

class ActiveInHierarchyTest : public WorldTest {};

TEST_F(ActiveInHierarchyTest, AnswersFollowFlagsParentsAndDestruction) {
    SceneObject& a = world().CreateObject("A");
    SceneObject& b = world().CreateObject("B", &a);
    SceneObject& c = world().CreateObject("C", &b);
    SceneObject& off = world().CreateObject("Off");
    off.SetActive(false);
    EXPECT_TRUE(c.activeInHierarchy());

    a.SetActive(false);  // the grandparent
    EXPECT_FALSE(c.activeInHierarchy());
    b.SetActive(false);  // no change below an inactive parent
    a.SetActive(true);
    EXPECT_FALSE(c.activeInHierarchy());
    b.SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());

    b.SetParent(&off);  // the subtree moves under an inactive object
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    c.SetParent(&a);
    EXPECT_TRUE(c.activeInHierarchy());

    world().DestroyImmediate(&a);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_FALSE(off.activeInHierarchy());
}

// The answer as the tree has it: alive, and every flag up to the root on.
bool Walked(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

TEST_F(ActiveInHierarchyTest, RandomChangesOfFlagsAndParentsMatchTheWalk) {
    Random r(7);
    std::vector<SceneObject*> all;
    for (int i = 0; i < 40; ++i) {
        SceneObject* parent = all.empty() || r.Range(0, 3) == 0
                                  ? nullptr
                                  : all[r.Range(0, static_cast<int>(all.size()) - 1)];
        all.push_back(&world().CreateObject("O", parent));
    }
    for (int step = 0; step < 2000; ++step) {
        SceneObject* o = all[r.Range(0, static_cast<int>(all.size()) - 1)];
        if (r.Range(0, 2) == 0) {
            SceneObject* to =
                r.Range(0, 4) == 0 ? nullptr : all[r.Range(0, static_cast<int>(all.size()) - 1)];
            o->SetParent(to, r.Range(0, 1) == 0);  // refused onto itself or below itself
        } else {
            o->SetActive(!o->activeSelf());
        }
        for (SceneObject* each : all)
            ASSERT_EQ(each->activeInHierarchy(), Walked(*each)) << "step " << step;
    }
}

TEST_F(ActiveInHierarchyTest, CallbacksOfAChangeSeeTheWholeSubtreeAnswerAnew) {
    struct Probe : Component {
        SceneObject* other = nullptr;
        std::vector<bool> seen;
        void OnEnable() override {
            if (other) seen.push_back(other->activeInHierarchy());
        }
        void OnDisable() override {
            if (other) seen.push_back(other->activeInHierarchy());
        }
    };
    SceneObject& root = world().CreateObject("Root");
    SceneObject& a = world().CreateObject("A", &root);
    SceneObject& b = world().CreateObject("B", &root);
    SceneObject& deep = world().CreateObject("Deep", &b);
    Probe& probe = a.AddComponent<Probe>();
    probe.other = &deep;  // below a sibling the walk reaches after A
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));
}

TEST_F(ActiveInHierarchyTest, ATemplatesInactiveObjectsAnswerInactiveBelowThem) {
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"Page": {
        "children": [{"name": "Hidden", "active": false,
                      "children": [{"name": "Inner", "children": [{"name": "Leaf"}]}]},
                     {"name": "Shown"}]}}})"),
                               "content.json");
    SceneObject& page = world().content().Instantiate("Page");
    SceneObject* leaf = page.Find("Hidden/Inner/Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(page.Find("Shown")->activeInHierarchy());
    page.Find("Hidden")->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
}

}  // namespace
}  // namespace cf::test
