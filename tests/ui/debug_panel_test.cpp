// The debug overlay: F1 shows and hides it, its buttons run the registered actions, and the log
// list follows the chosen category.

#include "ui/debug_panel.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/ui_controls.h"
#include "support/test_world.h"

namespace cf {
namespace {

class DebugPanelTest : public test::WorldTest {
  protected:
    DebugPanelTest() {
        // Makes IsPointerOverUI answer from the interface objects, which the checks on blocked
        // presses rely on.
        InstallPointerOverUI(world());
        panel = &world().CreateObject("DebugPanel").AddComponent<DebugPanel>();
        // The action counts its runs in the fixture, so a test can tell one click from none or
        // two.
        world().debug().AddAction("Add some seeds", [this] { ++seeds; });
        world().debug().SetValue("Session", "Matching", "0");
        world().log().Info("map", "section 1 made");
        world().log().Warning("audio", "no device");
    }
    // Gathers the texts of the panel's whole subtree, so the tests do not depend on which row
    // holds a line.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (TextRenderer* t : panel->gameObject().GetComponentsInChildren<TextRenderer>())
            out.push_back(t->text());
        return out;
    }
    bool Shows(const std::string& s) {
        for (const std::string& t : Texts())
            if (t.find(s) != std::string::npos) return true;
        return false;
    }
    void F1() {
        world().input().PressKey(KeyCode::F1);
        Frames(1);
    }
    DebugPanel* panel = nullptr;
    int seeds = 0;
};

TEST_F(DebugPanelTest, F1TogglesAndButtonsRunTheActions) {
    Frames(1);
    EXPECT_FALSE(panel->shown());
    F1();
    ASSERT_TRUE(panel->shown());
    EXPECT_TRUE(Shows("Session / Matching: 0"));
    EXPECT_TRUE(Shows("[audio] no device"));

    SceneObject* button = panel->gameObject().Find("Content/Add some seeds");
    ASSERT_NE(button, nullptr);
    const Vec2 at = button->position().xy();
    world().input().SetMousePosition(at);
    // Press and release fall in separate frames, so the input is seen as down and then up, and the
    // action must run once for the pair.
    world().input().PressMouse(0);
    Frames(1);
    world().input().ReleaseMouse(0);
    Frames(1);
    EXPECT_EQ(seeds, 1);
    EXPECT_TRUE(world().input().IsPointerOverUI(-1));  // the board under it takes no press

    // The list starts unfiltered. Two categories were logged, so three steps make a full round:
    // map first, then the other one, then the empty name that stands for no filter.
    panel->NextCategory();
    EXPECT_EQ(panel->category(), "map");
    EXPECT_TRUE(Shows("[map] section 1 made"));
    EXPECT_FALSE(Shows("[audio] no device"));
    panel->NextCategory();
    panel->NextCategory();
    EXPECT_EQ(panel->category(), "");  // back to every line

    F1();
    EXPECT_FALSE(panel->shown());
    // The same point as the click before: a hidden panel must give the pointer back to the board.
    world().input().SetMousePosition(at);
    EXPECT_FALSE(world().input().IsPointerOverUI(-1));
}

}  // namespace
}  // namespace cf
