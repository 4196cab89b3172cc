/*
 * Drives a UIAssistant through page changes and checks which panels are active, which page lies
 * underneath, and what happens to the time scale and the music. Tests add panels and pages first,
 * because the first frame is what shows the default page; after that they change pages by name.
 * Pages that are really shown raise onShowPage, and the fixture collects their names in shown, so
 * a refused or repeated change is visible as a missing entry. Panels with clips keep
 * CPanel::uiAnimation above zero while they move, and tests have to run frames until it is back at
 * zero before the next change is accepted.
 */
#include "ui/ui_assistant.h"

#include <gtest/gtest.h>

#include "support/test_world.h"
#include "ui_test_panels.h"

namespace cf {
namespace {

// Panels are created under the same root that carries the assistant, and they start inactive, so a
// visible panel was turned on by a page.
class PagesTest : public test::WorldTest {
  protected:
    PagesTest() {
        root = &world().CreateObject("UI");
        ui = &root->AddComponent<UIAssistant>();
        UIAssistant::onShowPage().Subscribe([this](std::string page) { shown.push_back(page); });
    }
    CPanel& Panel(const std::string& name, bool clips = false) {
        return test::MakePanel(world(), name, root, clips);
    }
    // The page is copied into ui->pages, so later settings must go through the returned reference.
    // Use it at once, since adding another page may move the elements.
    UIAssistant::Page& Page(const std::string& name, std::vector<CPanel*> panels,
                            std::vector<CPanel*> ignoring = {}) {
        UIAssistant::Page p;
        p.name = name;
        for (CPanel* c : panels)
            p.panels.emplace_back(c);
        for (CPanel* c : ignoring)
            p.ignoring_panels.emplace_back(c);
        ui->pages.push_back(p);
        return ui->pages.back();
    }
    // Reads the panel's own flag, whatever the state of its parents.
    static bool Visible(const CPanel& p) { return p.gameObject().activeSelf(); }

    SceneObject* root = nullptr;
    UIAssistant* ui = nullptr;
    std::vector<std::string> shown;
};

TEST_F(PagesTest, TheDefaultPageShowsAtTheFirstFrameAtItsLastPose) {
    CPanel& map = Panel("Map", true);
    CPanel& popup = Panel("Popup", true);
    Page("Popup", {&popup});
    Page("Map", {&map}).default_page = true;
    Page("Other", {&popup}).default_page = true;  // only the first default counts
    Frames(1);
    EXPECT_EQ(ui->GetCurrentPage(), "Map");
    EXPECT_EQ(ui->previousPage, "");
    // Popup stands on two pages but is counted once.
    EXPECT_EQ(ui->panels.size(), 2u);
    EXPECT_TRUE(Visible(map));
    EXPECT_FALSE(Visible(popup));
    // The show clip lasts half a second, so a scale of 1 with nothing animating after two frames
    // means the clip was skipped to its end.
    Frames(1);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    EXPECT_FLOAT_EQ(map.gameObject().localScale().x, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"Map"});
}

TEST_F(PagesTest, ShowingTheCurrentPageDoesNothing) {
    CPanel& map = Panel("Map");
    Page("Map", {&map}).default_page = true;
    Frames(1);
    ui->ShowPage("Map");
    EXPECT_EQ(shown.size(), 1u);  // so the profile is not saved twice
    EXPECT_EQ(ui->previousPage, "");
}

TEST_F(PagesTest, PanelsOutsideThePageHideAndIgnoredOnesKeepTheirState) {
    CPanel& a = Panel("A");
    CPanel& b = Panel("B");
    CPanel& keptOn = Panel("KeptOn");
    CPanel& keptOff = Panel("KeptOff");
    CPanel& other = Panel("Other");
    Page("First", {&a, &keptOn, &other}).default_page = true;
    // Ignored means untouched, not shown: KeptOn was turned on by First and stays on, while
    // KeptOff was never on and stays off.
    Page("Second", {&b}, {&keptOn, &keptOff});
    Frames(1);
    ui->ShowPage("Second");
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(Visible(other));
    EXPECT_TRUE(Visible(b));
    EXPECT_TRUE(Visible(keptOn));
    EXPECT_FALSE(Visible(keptOff));
    EXPECT_EQ(ui->previousPage, "First");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->GetCurrentPage(), "First");
    EXPECT_FALSE(Visible(b));
    // Going back raises the page event just as going forward does.
    EXPECT_EQ(shown, (std::vector<std::string>{"First", "Second", "First"}));
}

TEST_F(PagesTest, GoingBackUnwindsPagesShownOverEachOther) {
    // The panel has no clips, so no animation blocks the page changes that follow each other
    // without a frame between them.
    CPanel& p = Panel("P");
    for (const char* name : {"Field", "Offer", "Store", "Pause"})
        Page(name, {&p}).default_page = std::string(name) == "Field";
    Frames(1);
    for (const char* name : {"Offer", "Store", "Pause"})
        ui->ShowPage(name);
    // The pages now lie as Field, Offer, Store, Pause, and each step back removes the top one.
    EXPECT_EQ(ui->previousPage, "Store");
    for (const char* back : {"Store", "Offer", "Field"}) {
        ui->ShowPreviousPage();
        EXPECT_EQ(ui->GetCurrentPage(), back);
    }
    EXPECT_EQ(ui->previousPage, "");
    ui->ShowPreviousPage();  // nothing lies under the first page
    EXPECT_EQ(ui->GetCurrentPage(), "Field");

    // Going back by name drops what lay above that page.
    ui->ShowPage("Offer");
    ui->ShowPage("Store");
    // Field is already at the bottom of Field, Offer, Store, so showing it cuts the pile back to
    // Field alone. Store then lies directly on Field, and going back from it does not pass through
    // Offer.
    ui->ShowPage("Field");
    EXPECT_EQ(ui->previousPage, "");
    ui->ShowPage("Store");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
}

TEST_F(PagesTest, PageChangesWhileAPanelAnimatesAreDropped) {
    CPanel& map = Panel("Map");
    CPanel& popup = Panel("Popup", true);
    Page("Map", {&map}).default_page = true;
    Page("Popup", {&map, &popup});
    Frames(1);
    ui->ShowPage("Popup");
    ASSERT_GT(CPanel::uiAnimation(), 0);
    // This request is dropped, not queued: Popup is still current after the animation ends, and
    // Map has to be asked for again.
    ui->ShowPage("Map");
    EXPECT_EQ(ui->GetCurrentPage(), "Popup");
    EXPECT_TRUE(Visible(popup));
    // At 60 frames a second the half-second clip takes 30 frames; one more lets its end be
    // noticed.
    Frames(31);
    EXPECT_EQ(CPanel::uiAnimation(), 0);
    ui->ShowPage("Map");
    EXPECT_EQ(ui->GetCurrentPage(), "Map");
    EXPECT_TRUE(Visible(popup));  // its hide clip runs first
    Frames(31);
    EXPECT_FALSE(Visible(popup));
    EXPECT_EQ(shown, (std::vector<std::string>{"Map", "Popup", "Map"}));
}

TEST_F(PagesTest, TimeScalePerPage) {
    CPanel& p = Panel("P");
    Page("Start", {&p}).default_page = true;
    Page("Frozen", {&p}).timeScale = 0;
    // With setTimeScale off the page leaves the scale it finds, here the 0 from Frozen. Runs sets
    // nothing itself and gets the default of 1.
    Page("Keeps", {}).setTimeScale = false;
    Page("Runs", {&p});
    Frames(1);
    ui->ShowPage("Frozen");
    EXPECT_EQ(Time::timeScale(), 0);
    ui->ShowPage("Keeps");
    EXPECT_EQ(Time::timeScale(), 0);
    ui->ShowPage("Runs");
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PagesTest, UnknownNamesDoNothing) {
    CPanel& p = Panel("P");
    Page("Start", {&p}).default_page = true;
    Frames(1);
    ui->ShowPage("NoSuchPage");
    ui->SetPanelVisible("NoSuchPanel", false);
    EXPECT_EQ(ui->GetCurrentPage(), "Start");
    EXPECT_EQ(shown.size(), 1u);
    // A known name does work, which shows that the calls above were ignored because of their
    // names.
    ui->SetPanelVisible("P", false);
    EXPECT_FALSE(Visible(p));
}

TEST_F(PagesTest, HideAllHidesEveryPanelWithItsClip) {
    CPanel& a = Panel("A", true);
    CPanel& b = Panel("B");
    Page("Start", {&a, &b}).default_page = true;
    // The second frame lets the default page settle, so that no show animation is left when hiding
    // begins.
    Frames(2);
    ui->HideAll();
    // B has no clip and goes at once, while A stays active until its hide clip has run.
    EXPECT_FALSE(Visible(b));
    EXPECT_TRUE(Visible(a));
    Frames(31);
    EXPECT_FALSE(Visible(a));
    // Hiding the panels does not change the page.
    EXPECT_EQ(ui->GetCurrentPage(), "Start");
}

TEST_F(PagesTest, TheSoundtrackChangesOnlyWhenItDiffers) {
    std::string playing;
    std::vector<std::string> played;
    UIAssistant::music().playing = [&] { return playing; };
    UIAssistant::music().play = [&](const std::string& track) {
        played.push_back(track);
        playing = track;
    };
    CPanel& p = Panel("P");
    Page("Map", {&p}).soundtrack = "Map";
    ui->pages.back().default_page = true;
    Page("Popup", {&p});  // "-": keeps the music
    Page("AlsoMap", {&p}).soundtrack = "Map";
    Page("Field", {&p}).soundtrack = "Field";
    Frames(1);
    for (const char* page : {"Popup", "AlsoMap", "Field"})
        ui->ShowPage(page);
    EXPECT_EQ(played, (std::vector<std::string>{"Map", "Field"}));
}

TEST_F(PagesTest, AScreenResizeIsAnnounced) {
    int resized = 0;
    UIAssistant::onScreenResize().Subscribe([&] { ++resized; });
    Frames(2);
    EXPECT_EQ(resized, 0);
    // Width and height change between the same two frames and count as one resize; the second
    // frame after it must not announce it again.
    world().screen().width = 960;
    world().screen().height = 540;
    Frames(2);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(ui->screenSize, Vec2(960, 540));
}

TEST_F(PagesTest, NotificationsForgetDestroyedOwnersAndTakeNewHandlersAtTheNextRaise) {
    Notification<int> n;
    SceneObject& owner = world().CreateObject("Owner");
    CPanel& component = owner.AddComponent<CPanel>();
    std::vector<std::string> calls;
    n.Subscribe(component, [&](int v) { calls.push_back("owned " + std::to_string(v)); });
    bool added = false;
    n.Subscribe([&](int v) {
        calls.push_back("free " + std::to_string(v));
        // Subscribing from inside a handler must not disturb the raise in progress, so the late
        // handler first runs with 2. The flag keeps the second raise from adding another.
        if (!added) n.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
        added = true;
    });
    n.Raise(1);
    world().DestroyImmediate(&owner);
    n.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"owned 1", "free 1", "free 2", "late 2"}));
    // The free and the late handler remain; the owned one went with its owner.
    EXPECT_EQ(n.size(), 2u);
}

}  // namespace
}  // namespace cf
