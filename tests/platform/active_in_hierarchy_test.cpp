// activeInHierarchy is remembered between changes of the tree: every change that can alter an
// answer must be seen by the whole subtree below it.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cf::test
