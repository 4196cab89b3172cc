// Buttons on a canvas: a click is a press and a release on the button, the topmost element takes
// it, and the pointer-over-UI test tells the board that a press was the interface's.

#include "platform/ui_controls.h"

#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/physics2d.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cf {
namespace {

// The fixture puts a screen-space canvas in the world and installs the pointer-over-UI test, which
// the board-facing checks below ask. A test makes its elements under that canvas, moves the
// pointer with Press and Release, and reads the names gathered in clicks, in the order the
// listeners ran.
class ButtonsTest : public test::WorldTest {
  protected:
    ButtonsTest() {
        canvas = &world().CreateObject("Canvas");
        canvas->AddComponent<ScreenSpace>();
        InstallPointerOverUI(world());
    }
    Button& MakeButton(const char* name, Vec2 at, int order = 0) {
        SceneObject& o = world().CreateObject(name, canvas);
        o.SetLocalPosition({at.x, at.y, 0});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSize({100, 50});
        s.SetSortingLayer("UI");
        s.SetSortingOrder(order);
        auto& b = o.AddComponent<Button>();
        // The lambda keeps the bare pointer, not a copy of the text, so name must outlive the
        // button. String literals do.
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // A centred anchor with a child kept 50 x 40 units inside the screen's top-right corner.
    SceneObject& TopRightCorner() {
        SceneObject& center = world().CreateObject("Center", canvas);
        center.AddComponent<Anchor>();
        SceneObject& corner = world().CreateObject("Corner", &center);
        auto& a = corner.AddComponent<Anchor>();
        a.anchor = {1, 1};
        a.offset = {-50, -40};
        return corner;
    }
    // The position is set before the button goes down, and a frame runs afterwards so that the
    // controls see the press. Release does the same, which puts the two halves of a click in
    // separate frames.
    void Press(Vec2 at) {
        world().input().SetMousePosition(at);
        world().input().PressMouse(0);
        Frames(1);
    }
    void Release(Vec2 at) {
        world().input().SetMousePosition(at);
        world().input().ReleaseMouse(0);
        Frames(1);
    }
    SceneObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ButtonsTest, APressAndAReleaseOnTheButtonClickIt) {
    Button& b = MakeButton("Play", {200, 200});
    Press({210, 205});
    EXPECT_TRUE(b.pressed());
    EXPECT_TRUE(clicks.empty());
    Release({220, 210});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    Press({210, 205});
    Release({500, 500});  // dragged off: no click
    Press({500, 500});
    Release({210, 205});  // begun elsewhere: no click
    // Still the one click from above, so neither the press dragged off nor the release of a press
    // begun elsewhere added another.
    EXPECT_EQ(clicks.size(), 1u);

    b.interactable = false;
    Press({210, 205});
    Release({210, 205});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonsTest, TheTopmostElementTakesThePressAndTheBoardIgnoresIt) {
    MakeButton("Under", {200, 200}, 0);
    // The shade has a collider but no Button. Its order 5 puts it above the button's 0 in the same
    // layer, so it takes the press and nothing is clicked.
    SceneObject& shade = world().CreateObject("Shade", canvas);
    shade.SetLocalPosition({200, 200, 0});
    auto& s = shade.AddComponent<SpriteRenderer>();
    s.SetSortingLayer("UI");
    s.SetSortingOrder(5);
    shade.AddComponent<Collider2D>().SetBox({400, 400});
    Press({200, 200});
    Release({200, 200});
    EXPECT_TRUE(clicks.empty());

    world().input().SetMousePosition({200, 200});
    // -1 asks about the mouse. Other numbers are finger ids, and one that matches no current touch
    // counts as not over the interface.
    EXPECT_TRUE(world().input().IsPointerOverUI(-1));
    world().input().SetMousePosition({900, 900});
    EXPECT_FALSE(world().input().IsPointerOverUI(-1));
    world().input().SetTouches({{0, {210, 210}, {}, TouchPhase::Began}});
    EXPECT_TRUE(world().input().IsPointerOverUI(0));
    EXPECT_FALSE(world().input().IsPointerOverUI(1));  // no such finger
}

TEST_F(ButtonsTest, FingersClickToo) {
    MakeButton("Play", {200, 200});
    world().input().touchSupported = true;
    // Began and Ended need a frame each, like a mouse press and release. The finger drifts 5
    // pixels between them and still clicks, since it stays on the button.
    world().input().SetTouches({{0, {200, 200}, {}, TouchPhase::Began}});
    Frames(1);
    world().input().SetTouches({{0, {205, 200}, {}, TouchPhase::Ended}});
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(ButtonsTest, ActionsRunByNameAndAnUnknownOneIsADataError) {
    std::vector<std::string> ran;
    UIActions::Of(world()).Register(
        "Say",
        [&](SceneObject& source, const std::string& arg) {
            ran.push_back(source.name() + ":" + arg);
        },
        true);
    // An onClick entry is an action's name followed by its argument: "Say hello" runs Say with
    // "hello". All three templates must load without an error, because a bad action is reported
    // only when its template is instantiated. Shout is not registered, and Say, registered with
    // true as its last argument, is refused without one.
    world().content().LoadJson(
        {{"templates",
          {{"Good", {{"components", {{{"type", "Button"}, {"onClick", {"Say hello"}}}}}}},
           {"Bad", {{"components", {{{"type", "Button"}, {"onClick", {"Shout"}}}}}}},
           {"NoArg", {{"components", {{{"type", "Button"}, {"onClick", {"Say"}}}}}}}}}},
        "test");
    SceneObject& good = world().content().Instantiate("Good", canvas);
    good.GetComponent<Button>()->Click();
    EXPECT_EQ(ran, std::vector<std::string>{"Good:hello"});
    EXPECT_THROW(world().content().Instantiate("Bad"), DataError);
    EXPECT_THROW(world().content().Instantiate("NoArg"), DataError);
}

TEST_F(ButtonsTest, AnchorsFollowTheScreen) {
    canvas->GetComponent<ScreenSpace>()->SetReferenceHeight(960);
    SceneObject& corner = TopRightCorner();
    SceneObject& center = *corner.parent();
    world().screen().width = 540;
    world().screen().height = 960;
    Frames(1);
    // At 960 pixels high a unit is one pixel, so half the screen is 270 x 480 units. The corner's
    // local position is measured from the centre: 270 - 50 = 220 and 480 - 40 = 440.
    EXPECT_FLOAT_EQ(corner.localPosition().x, 270 - 50);
    EXPECT_FLOAT_EQ(corner.localPosition().y, 480 - 40);
    world().screen().width = 1920;
    world().screen().height = 1080;
    Frames(1);
    // 1080 pixels over 960 units is 1.125 pixels a unit, so 1920 pixels are 1706.67 units and the
    // centre lies at 853.33. Local positions are in units, but the corner's world position below
    // is in pixels: 1920 - 50 * 1.125 = 1863.75.
    EXPECT_FLOAT_EQ(center.localPosition().x, 960.0f * 1920 / 1080 / 2);
    EXPECT_NEAR(corner.position().x, 1920 - 50 * 1080.0f / 960, 0.01);
}

// With a reference width, a screen narrower than 540:960 fits 540 units across and the canvas
// grows taller; a wider one keeps the 960 units of height.
TEST_F(ButtonsTest, ACanvasWithAReferenceWidthKeepsItOnTallScreens) {
    ScreenSpace& space = *canvas->GetComponent<ScreenSpace>();
    space.SetReferenceHeight(960);
    space.SetReferenceWidth(540);
    SceneObject& corner = TopRightCorner();
    struct Case {
        int width, height;
        float pixelsPerUnit, unitsWide, unitsHigh;
    };
    // The smaller of width / 540 and height / 960 sets the scale. For 1080 x 2400 these are 2 and
    // 2.5, so 2 wins and the canvas is 540 x 1200 units. For 960 x 540 they are 1.78 and 0.5625,
    // so the height decides and the width becomes 960 / 0.5625 = 1706.67.
    for (const Case c : {Case{540, 960, 1, 540, 960}, Case{1080, 2400, 2, 540, 1200},
                         Case{432, 960, 0.8f, 540, 1200}, Case{960, 540, 0.5625f, 1706.67f, 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world().screen().width = c.width;
        world().screen().height = c.height;
        Frames(1);
        EXPECT_FLOAT_EQ(space.PixelsPerUnit(), c.pixelsPerUnit);
        EXPECT_NEAR(space.Size().x, c.unitsWide, 0.01);
        EXPECT_NEAR(space.Size().y, c.unitsHigh, 0.01);
        // The corner element stays 50 x 40 units inside the top-right corner of the screen.
        EXPECT_NEAR(corner.position().x, c.width - 50 * c.pixelsPerUnit, 0.01);
        EXPECT_NEAR(corner.position().y, c.height - 40 * c.pixelsPerUnit, 0.01);
    }
}

}  // namespace
}  // namespace cf
